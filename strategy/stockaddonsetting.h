#pragma once

// "绑定插件": lists the loaded add-ons by their introduction, shows the details
// of the chosen one and binds it for the rest of the run. An add-on that
// threw is left out; one that throws here is unbound and its details say so.

#include <QDialog>

class QComboBox;
class QPushButton;
class QTextEdit;

class StockAddonSetting final : public QDialog
{
    Q_OBJECT
public:
    explicit StockAddonSetting(QWidget* parent = nullptr);

public slots:
    void onConfig();
    void onChangeAddon(int index);

private:
    // The registry entry of combo item `item`; -1 for none.
    int entryOf(int item) const;
    // Sizes the dialog for the details shown.
    void fitToDetails();

    QTextEdit* details = nullptr;
    QComboBox* addons = nullptr;
    QPushButton* bindButton = nullptr;
};
