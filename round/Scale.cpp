#include <algorithm>

#include "round/GameManager.h"

namespace {

constexpr int64_t kScaleCap = 999'999'999'999LL;

// 2^n as a factor; the exponent is held below 31 so a long run of drawn rounds cannot
// overflow the 32-bit factor.
int32_t Pow2(int n) { return n <= 0 ? 1 : int32_t(1) << std::min(n, 30); }

int64_t CappedProduct(int64_t a, int64_t b) {
    if (a <= 0 || b <= 0) return a * b;
    if (a > kScaleCap / b) return kScaleCap;
    return std::min(a * b, kScaleCap);
}

} // namespace

ScaleFactors ComputeScaleFactors(int nagariCount, int shakeCount, int bombCount, int goCount, bool mungBak,
                                 bool gwangBak, bool peeBak, bool goBak) {
    ScaleFactors f;
    f.nagari = Pow2(nagariCount);
    f.shake = Pow2(shakeCount);
    f.bomb = Pow2(bombCount);
    f.mung = mungBak ? 2 : 1;
    f.go = goCount >= 3 ? Pow2(goCount - 2) : 1;
    f.gwangBak = gwangBak ? 2 : 1;
    f.peeBak = peeBak ? 2 : 1;
    f.goBak = goBak ? 2 : 1;
    return f;
}

int64_t ComputeScale(const ScaleFactors& f, bool missionApplies, int64_t missionScale) {
    // The factors are products of powers of two; multiplied in 64 bits and capped, the
    // product cannot wrap however many drawn rounds, shakes or Go calls there were.
    int64_t scale = 1;
    for (int32_t factor : {f.nagari, f.shake, f.bomb, f.mung, f.go, f.gwangBak, f.peeBak, f.goBak})
        scale = CappedProduct(scale, factor);
    if (missionApplies) scale = CappedProduct(scale, missionScale);
    return scale <= 0 ? 1 : scale;
}
