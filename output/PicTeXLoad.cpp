/*
 * Estimates how many plot symbols PicTeX will lay down for the figure WritePicTeX would write.
 * SymbolCounter is a PlotSink fed by the same FlowNetTracer pass. It rounds every point as the
 * file does, then adds up the symbols per segment, solid or dotted. PicTeXTooLargeWarning compares
 * that total with kPicTeXSymbolBound.
 */
#include "PicTeXLoad.h"

#include "FlowNetTracer.h"
#include "PlotSink.h"

#include <algorithm>
#include <cmath>

namespace brelloc {

namespace {

constexpr double kPointsPerUnit = 0.5; // \setcoordinatesystem units <0.5pt,0.5pt>

// Counts the symbols as PicTeX lays them out: solid for the curves and the
// stream lines, dotted (2pt) for the potential lines.
class SymbolCounter : public PlotSink {
public:
    explicit SymbolCounter(double texScale) : texScale_(texScale) {}

    // Each curve starts its own point count, so no segment joins the end of one curve to the start
    // of the next.
    void BeginCurve(ModelPoint) override { points_ = 0; }
    void CurvePoint(int, ModelPoint p) override
    {
        const ModelPoint q = InFile(p);
        // The first point of a curve only sets previous_. Each later point adds a solid segment
        // from the point before.
        if (points_++ > 0)
            symbols_ += Symbols(previous_, q, false);
        previous_ = q;
    }
    void EndCurve() override {}
    // The choice holds for every Segment until the next family begins.
    void BeginFamily(Family family) override { dotted_ = family == Family::Potential; }
    void Segment(ModelPoint p, ModelPoint q) override
    {
        symbols_ += Symbols(InFile(p), InFile(q), dotted_);
    }

    long long Count() const { return symbols_; }

private:
    // A coordinate as the file writes it ("%6.1f").
    ModelPoint InFile(ModelPoint p) const
    {
        // For example, with texScale 100 and x 0.123, the point becomes round(123) / 10 = 12.3.
        return {std::round(texScale_ * p.x * 10.0) / 10.0, std::round(texScale_ * p.y * 10.0) / 10.0};
    }

    static long long Symbols(ModelPoint a, ModelPoint b, bool dotted)
    {
        const double length = kPointsPerUnit * std::hypot(b.x - a.x, b.y - a.y);
        // A segment with an infinite or NaN length counts as zero symbols.
        if (!std::isfinite(length))
            return 0;
        if (dotted)
            return length == 0.0 ? 0 : std::max(1LL, static_cast<long long>(std::floor(length / 2.0 + 0.5)));
        // Solid means one symbol per 0.4pt plus one, and at least 2. The same 5pt segment gives
        // floor(12.5 + 0.25) + 1 = 13.
        return std::max(2LL, static_cast<long long>(std::floor(length / 0.4 + 0.25)) + 1);
    }

    double texScale_;
    bool dotted_ = false;
    int points_ = 0;
    ModelPoint previous_;
    long long symbols_ = 0;
};

} // namespace

long long PicTeXSymbols(const GeneralData& data)
{
    SymbolCounter counter(data.TexScale);
    FlowNetTracer::Trace(data, counter);
    return counter.Count();
}

std::string PicTeXTooLargeWarning(const GeneralData& data)
{
    const long long symbols = PicTeXSymbols(data);
    // A count equal to the bound still gives no warning.
    if (symbols <= kPicTeXSymbolBound)
        return std::string();
    return "the PicTeX figure draws about " + std::to_string(symbols) +
           " plot symbols, more than the " + std::to_string(kPicTeXSymbolBound) +
           " that LaTeX holds with TeX Live's default memory: it will stop with \"TeX capacity "
           "exceeded\" (fewer squares or a larger H/L draw less).";
}

} // namespace brelloc
