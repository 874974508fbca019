// tools/asset_generator/sounds.cpp
#include <tools/asset_generator/sounds.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

namespace
{

using std::numbers::pi;
constexpr double peakLevel = 0.708;  // -3 dBFS

// A fixed-seed xorshift: the same noise on every run and every machine.
class TNoise
{
public:
    // Uniform in [-1, 1).
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

// One decaying partial: frequency in Hz, amplitude, decay time constant in seconds.
struct TPartial
{
    double frequency;
    double amplitude;
    double decay;
};

double ring(const TPartial& p, double t)
{
    return p.amplitude * std::exp(-t / p.decay) * std::sin(2.0 * pi * p.frequency * t);
}

// A tap at start seconds: the modes struck together over a short, dull click of noise. It
// rings on to the end of the sound; the modes have died away long before.
void addTap(std::vector<double>& out, double start, double loudness,
            std::span<const TPartial> modes, TNoise& noise)
{
    double smoothed = 0.0;
    for (std::size_t i = std::size_t(start * sampleRate); i < out.size(); ++i)
    {
        const double t = double(i) / sampleRate - start;
        double v = 0.0;
        for (const TPartial& mode : modes)
            v += ring(mode, t);
        smoothed += 0.3 * (noise.next() - smoothed);  // low-passed, so a knock and not a hiss
        v += 0.5 * smoothed * std::exp(-t / 0.0012);
        out[i] += loudness * v;
    }
}

// Raised-cosine fades at both ends, then the peak brought to peakLevel.
void finishSound(std::vector<double>& s, double fadeIn, double fadeOut)
{
    const std::size_t in = std::size_t(fadeIn * sampleRate);
    const std::size_t out = std::size_t(fadeOut * sampleRate);
    for (std::size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(pi * double(i) / double(in));
    for (std::size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(pi * double(i) / double(out));
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    for (double& v : s)
        v *= peakLevel / peak;
}

std::vector<double> samplesFor(double seconds)
{
    return std::vector<double>(std::size_t(seconds * sampleRate), 0.0);
}
}  // namespace

std::vector<double> synthesiseBell()
{
    constexpr double fundamental = 1318.5;
    const TPartial partials[] = {
        {fundamental, 1.0, 0.17},
        {fundamental * 2.76, 0.5, 0.075},
        {fundamental * 5.40, 0.26, 0.035},
        {fundamental * 8.93, 0.12, 0.018},
    };
    constexpr double twinOffset = 3.1;  // Hz
    constexpr double twinShare = 0.2;   // of the partial's amplitude
    std::vector<double> s = samplesFor(0.5);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = double(i) / sampleRate;
        for (const TPartial& p : partials)
        {
            s[i] += (1.0 - twinShare) * ring(p, t);
            s[i] += twinShare * ring({p.frequency + twinOffset, p.amplitude, p.decay}, t);
        }
    }
    finishSound(s, 0.0005, 0.08);
    return s;
}

std::vector<double> synthesiseEnter()
{
    std::vector<double> s = samplesFor(0.3);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = double(i) / sampleRate;
        const double frequency = 120.0 + 260.0 * std::exp(-t / 0.035);
        phase += 2.0 * pi * frequency / sampleRate;
        const double body = std::sin(phase) + 0.35 * std::sin(2.0 * phase + 0.6);
        s[i] = body * std::exp(-t / 0.055);
    }
    const TPartial rattle[] = {
        {1730.0, 0.6, 0.007},
        {2870.0, 0.4, 0.005},
        {4410.0, 0.25, 0.003},
        {520.0, 0.5, 0.009},
    };
    struct TBounce
    {
        double time, loudness;
    };
    const TBounce bounces[] = {
        {0.0, 0.3},    {0.080, 0.28}, {0.128, 0.2},  {0.162, 0.14},
        {0.186, 0.09}, {0.203, 0.06}, {0.215, 0.04},
    };
    TNoise noise;
    for (const TBounce& b : bounces)
        addTap(s, b.time, b.loudness, rattle, noise);
    finishSound(s, 0.001, 0.03);
    return s;
}

std::vector<double> synthesiseEdgeHit()
{
    const TPartial modes[] = {
        {210.0, 0.45, 0.02},  {640.0, 1.0, 0.03},    {1390.0, 0.6, 0.013},
        {2270.0, 0.4, 0.008}, {3810.0, 0.22, 0.004},
    };
    std::vector<double> s = samplesFor(0.1);
    TNoise noise;
    addTap(s, 0.0, 1.0, modes, noise);
    finishSound(s, 0.0005, 0.02);
    return s;
}
