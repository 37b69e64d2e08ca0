#pragma once

// 涨幅 as the pages write it, cut to two decimals. Quotes arrive as floats,
// which hold most prices a hair off (9.05 is 9.0500002): a percent computed
// from them falls on the wrong side of the cut now and then (10.00 to 9.05
// gave -9.49). A share's price moves in whole cents, so both prices are taken
// as whole cents and the cut is made on integers, exactly.

enum class PercentCut
{
    TowardZero,   // the mails: 1.2399 is 1.23, -1.2399 is -1.23
    Nearest,      // the lists: halves away from zero, 0.125 is 0.13
};

// The change from `preClose` to `close` in percent, cut to two decimals
// (-9.5 for 10.00 to 9.05). 0 without a previous close of a cent or more, or
// with a price that is no number.
double cutChangePercent(double close, double preClose, PercentCut cut);
