// Four map threads read the program globals (the calculating flag, the
// air-absorption table and its ignore flag, the medium) while the window
// thread changes them. Run under ThreadSanitizer, which fails the program on
// any data race; besides, every value read must be one the window thread
// set: a table changed in place would give values of neither table.
#include "KP_Utils.h"
#include "W_Physics.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double f = 6000;   // between two bands: the lookup reads two entries of the table
constexpr int Readers = 4;
constexpr int Changes = 3000;

} // namespace

int main()
{
    TKPAirAbsRec dry = AirAbs_Default, moist = AirAbs_Default, ignored = AirAbs_Default;
    moist.Hr = 80;
    ignored.Ignore = true;
    Calc_AirAbsTable(moist);
    const double absMoist = AirAbsCoeff(f);
    Calc_AirAbsTable(dry);
    const double absDry = AirAbsCoeff(f);
    const TDualZahl air{1.2, 343}, water{1000, 1500};
    SetMedium(air);

    std::atomic<bool> stop{false};
    std::atomic<int> started{0}, wrong{0};
    std::atomic<long> reads{0}, whileCalculating{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < Readers; ++r)
        readers.emplace_back([&] {
            ++started;
            long n = 0, calc = 0;
            while (!stop.load()) {
                calc += IsCalculating ? 1 : 0;
                const double a = AirAbsCoeff(f);
                if (a != 0 && a != absDry && a != absMoist) ++wrong;
                if (AirAbsIgnore && AirAbsTable()[kpf_16k] <= 0) ++wrong;
                const double c = c_Medium, k = k_Medium, z = Z_Medium, rho = rho_Medium;
                if (c != 343 && c != 1500) ++wrong;
                if (k != WConst::Pi2 / 343 && k != WConst::Pi2 / 1500) ++wrong;
                if (z != 1.2 * 343 && z != 1000.0 * 1500) ++wrong;
                if (rho != 1.2 && rho != 1000) ++wrong;
                ++n;
            }
            reads += n;
            whileCalculating += calc;
        });
    while (started.load() < Readers) std::this_thread::yield();

    // the window thread
    for (int i = 0; i < Changes; ++i) {
        IsCalculating = i % 2 == 0;
        Calc_AirAbsTable(i % 3 == 0 ? moist : i % 3 == 1 ? dry : ignored);
        SetMedium(i % 2 ? air : water);
    }
    IsCalculating = false;
    stop = true;
    for (std::thread& t : readers) t.join();

    std::printf("%d changes, %ld reads by %d threads (%ld while calculating), %d wrong values\n", Changes,
                reads.load(), Readers, whileCalculating.load(), wrong.load());
    return wrong.load() == 0 && reads.load() > 0 ? 0 : 1;
}
