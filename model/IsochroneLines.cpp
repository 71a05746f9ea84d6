#include "IsochroneLines.h"

#include "FlowNetTracer.h"

namespace brelloc {

void AppendIsochrones(const GeneralData& data, const Isochrones& isochrones,
                      FlowNetLines& lines)
{
    for (const IsochroneLine& line : isochrones.lines) {
        NetLine piece;
        piece.family = LineFamily::Isochrone;
        piece.level = line.level;
        const auto close = [&] {
            if (piece.count >= 2) {
                lines.lines.push_back(piece);
            } else {
                lines.points.resize(piece.first);
                lines.pieces.resize(piece.first);
            }
            piece.count = 0;
            piece.first = lines.points.size();
        };
        piece.first = lines.points.size();
        for (const ModelPoint& p : line.points) {
            if (!WindowTest(data, p)) {
                close();
                continue;
            }
            lines.points.push_back(p);
            lines.pieces.push_back(-1);
            ++piece.count;
        }
        close();
    }
}

} // namespace brelloc
