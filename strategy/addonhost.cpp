#include "strategy/addonhost.h"

#include "analysis/candlepatterns.h"
#include "analysis/indicators.h"
#include "analysis/stockthreadtarget.h"
#include "core/traderecord.h"
#include "core/vorelapplication.h"
#include "strategy/libraryfile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QObject>
#include <QThread>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

VorelAddonHostImpl* currentHost = nullptr;
VorelAddonHostImpl::TradeDelivery tradeDelivery = nullptr;

const char* const kEntryName = "get_vorel_interface";

// Every library the registry does not bind says so once in the log, with
// the file and the reason: the count at start-up tells only how many went in.
bool skip(const QString& path, const QString& why)
{
    qWarning().noquote() << "add-on skipped:" << path + ":" << why;
    return false;
}

bool unloadAndSkip(QLibrary& library, const QString& path, const QString& why)
{
    library.unload();
    return skip(path, why);
}

// The name a reader knows a type by, from the one the compiler encoded.
QString readableTypeName(const std::type_info* type)
{
    if (!type)
        return QStringLiteral("an exception of unknown type");
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type->name());
}

// Inside a handler: the exception being handled, by its type and, for a
// standard exception, its text. An add-on may throw anything, an int as well.
QString currentExceptionText()
{
    QString text = readableTypeName(abi::__cxa_current_exception_type());
    try {
        throw;
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        if (!what.isEmpty())
            text += QStringLiteral(": ") + what;
    } catch (...) {
    }
    return text;
}

// An add-on is released once, when nothing calls it any more; one that threw
// before is left alone, its state being unknown.
void releaseServing(const AddonEntry& e)
{
    QString thrown;
    if (e.addon && e.failure.isEmpty() && !callAddon([&e] { e.addon->release(); }, &thrown))
        qWarning().noquote() << "add-on release failed:" << e.module->fileName() + ":" << thrown;
}

} // namespace

bool callAddon(const std::function<void()>& call, QString* thrown)
{
    try {
        call();
        return true;
    } catch (...) {
        if (thrown)
            *thrown = currentExceptionText();
        return false;
    }
}

AddonRegistry::~AddonRegistry()
{
    // The libraries stay loaded until the process ends (an add-on's code may
    // still be on a stack); only our bookkeeping goes.
    for (const AddonEntry& e : entries)
        delete e.module;
}

void AddonRegistry::loadDir(const QString& dir)
{
    const QFileInfoList files =
        QDir(dir).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        loadAddon(file.absoluteFilePath(), host);
}

bool AddonRegistry::loadAddon(const QString& path, VorelAddonHost* host)
{
    QString damage;
    if (!isWholeSharedLibrary(path, &damage))
        return skip(path, damage);
    // An absolute path makes the loader try exactly this file and no name
    // variants of it, so "x" never loads a neighbouring "libx.so".
    auto library = std::make_unique<QLibrary>(QFileInfo(path).absoluteFilePath());
    if (!library->load())
        return skip(path, library->errorString());
    QFunctionPointer resolved = library->resolve(kEntryName);
    if (!resolved)
        return unloadAndSkip(*library, path, QStringLiteral("no entry point %1").arg(kEntryName));
    if (!isExportedFunction(reinterpret_cast<const void*>(resolved), &damage))
        return unloadAndSkip(*library, path, damage);
    const auto entry = reinterpret_cast<VorelInterfaceEntry>(resolved);
    // The same library under a second name (a copy linked in, a hard link)
    // shares one image with the first: binding it again would rebind its state.
    for (const AddonEntry& e : entries) {
        if (e.entry == entry)
            return unloadAndSkip(*library, path, QStringLiteral("the same library is already bound"));
    }
    if (!host)
        return unloadAndSkip(*library, path, QStringLiteral("no host to bind it to"));
    VorelAddon* addon = nullptr;
    QString thrown;
    if (!callAddon([&] { addon = entry(host, kVorelInterfaceVersion); }, &thrown))
        return unloadAndSkip(*library, path, QStringLiteral("the entry point threw %1").arg(thrown));
    if (!addon)
        return unloadAndSkip(*library, path, QStringLiteral("the entry point refused the host"));
    entries.append(AddonEntry{library.release(), entry, addon, QString()});
    return true;
}

VorelAddon* AddonRegistry::addonAt(int i) const
{
    if (i < 0 || i >= entries.size() || !entries.at(i).failure.isEmpty())
        return nullptr;
    return entries.at(i).addon;
}

bool AddonRegistry::call(int i, const std::function<void(VorelAddon*)>& call, QString* thrown)
{
    VorelAddon* addon = addonAt(i);
    if (!addon)
        return false;
    QString why;
    if (callAddon([&call, addon] { call(addon); }, &why))
        return true;
    unbindFailed(addon, why);
    if (thrown)
        *thrown = why;
    return false;
}

void AddonRegistry::unbindFailed(VorelAddon* addon, const QString& thrown)
{
    for (int i = 0; i < entries.size(); ++i) {
        AddonEntry& e = entries[i];
        if (e.addon != addon || !e.failure.isEmpty())
            continue;
        e.failure = thrown.isEmpty() ? QStringLiteral("an exception") : thrown;
        if (boundIndex == i)
            boundIndex = -1;
        qWarning().noquote() << "add-on unbound:" << e.module->fileName() + ":" << e.failure;
        return;
    }
}

void AddonRegistry::unloadAll()
{
    for (const AddonEntry& e : entries) {
        releaseServing(e);
        e.module->unload();
        delete e.module;
    }
    entries.clear();
}

VorelAddonHostImpl::VorelAddonHostImpl(VorelApplication* app)
    : app(app)
    , receiver(new QObject)
{
    registry.host = this;
    currentHost = this;
}

VorelAddonHostImpl::~VorelAddonHostImpl()
{
    if (currentHost == this)
        currentHost = nullptr;
    // Reports still queued are dropped with the receiver.
    delete receiver;
    // Nothing calls an add-on any more: its object and its indicators go with
    // the host, its library stays loaded until the process ends.
    for (AddonEntry& e : registry.entries) {
        releaseServing(e);
        e.addon = nullptr;
    }
    registry.boundIndex = -1;
    qDeleteAll(indicators);
    indicators.clear();
}

VorelAddonHostImpl* VorelAddonHostImpl::instance()
{
    return currentHost;
}

void VorelAddonHostImpl::setTradeDelivery(TradeDelivery deliver)
{
    tradeDelivery = deliver;
}

QString VorelAddonHostImpl::version()
{
    return QStringLiteral("1.0.0");
}

QMap<QString, Stock> VorelAddonHostImpl::stocks()
{
    // On a scan worker the pool copy taken before its start; the GUI thread may
    // change the application's pool meanwhile.
    if (StockThreadTarget* worker = StockThreadTarget::current())
        return worker->pool();
    if (app && QThread::currentThread() == app->thread())
        return app->stockPool;
    return {};
}

StockIndicator* VorelAddonHostImpl::createIndicator(int type, int n, int, int)
{
    if (indicators.size() >= kMaxIndicators)
        return nullptr;
    StockIndicator* indicator = nullptr;
    switch (type) {
    case 0: indicator = new MacdIndicator; break;
    case 1: indicator = new MaNIndicator(n); break;
    case 2: indicator = new BollIndicator; break;
    case 3: indicator = new KDJIndicator; break;
    case 4: indicator = new VolMaNIndicator(n); break;
    default: return nullptr;
    }
    indicators.append(indicator);
    return indicator;
}

bool VorelAddonHostImpl::checkKShape(int id, const QVector<Stock>& days)
{
    QString name;
    return detectKPattern(id, days, &name);
}

float VorelAddonHostImpl::gainPercent(float buyPrice, float sellPrice)
{
    if (buyPrice == 0 || !std::isfinite(buyPrice) || !std::isfinite(sellPrice))
        return 0;
    const double basisPoints =
        std::trunc((double(sellPrice) - double(buyPrice)) * 10000.0 / double(buyPrice));
    return float(basisPoints / 100.0);
}

void VorelAddonHostImpl::report(const QString& code, const QString& name, const TradePoint& buy,
                                const TradePoint& sell, int holdDays, const QString& strategy)
{
    TradeRecord record;
    record.buyDate = buy.date;
    record.buyPrice = buy.price;
    record.sellDate = sell.date;
    record.sellPrice = sell.price;
    record.holdDays = holdDays;
    record.gainPercent = gainPercent(buy.price, sell.price);
    record.strategy = strategy;

    Stock stock;
    stock.code = code;
    stock.name = name;

    // Called on the scan worker: the page is looked up, and the record made,
    // only on the GUI thread, so a trade for a page that has gone costs nothing.
    VorelApplication* application = app;
    QMetaObject::invokeMethod(
        receiver,
        [application, stock, record]() mutable {
            StockAddonScanner* page = application ? application->addonScanner : nullptr;
            if (!page || !tradeDelivery)
                return;
            stock.trade = new TradeRecord(record);
            tradeDelivery(page, stock);
        },
        Qt::QueuedConnection);
}
