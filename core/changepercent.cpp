#include "core/changepercent.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Far above any share's price, and far enough below the range of the
// integers that a change times 10000 stays exact.
constexpr double kLargestPrice = 1e9;

// `price` in whole cents; false for one that is no number or no price.
bool toCents(double price, std::int64_t* cents)
{
    if (!std::isfinite(price) || std::fabs(price) > kLargestPrice)
        return false;
    *cents = std::llround(price * 100.0);
    return true;
}

} // namespace

double cutChangePercent(double close, double preClose, PercentCut cut)
{
    std::int64_t closeCents = 0;
    std::int64_t preCloseCents = 0;
    if (!toCents(close, &closeCents) || !toCents(preClose, &preCloseCents) || preCloseCents <= 0)
        return 0.0;
    // in hundredths of a percent; the division cuts toward zero
    const std::int64_t scaled = (closeCents - preCloseCents) * 10000;
    std::int64_t hundredths = scaled / preCloseCents;
    if (cut == PercentCut::Nearest && 2 * std::llabs(scaled % preCloseCents) >= preCloseCents)
        hundredths += scaled < 0 ? -1 : 1;
    return double(hundredths) / 100.0;
}
