/*
 * Gathers frame times size by size, reduces each size to its median and fits a line that splits
 * the cost into a fixed part and a part per pixel. The caller draws at resolution() and feeds
 * add() until measuring() turns false; only then does cost() give a figure.
 */
#include "platform/core/machine_measure.h"

#include <algorithm>
#include <cstdio>

namespace nq {

void MachineMeasure::add(double view_seconds, double present_seconds, double pixels) {
    if (!measuring()) return;
    if (skipped_ < first_frames) {
        ++skipped_;
        return;
    }
    // Of a size's ten frames, the first two settle, the third to tenth are kept, and the tenth
    // closes the size.
    if (++seen_ <= settle_frames) return;
    view_.push_back(view_seconds);
    present_all_.push_back(present_seconds);
    if (seen_ < settle_frames + frames_each) return;
    done_.push_back({pixels, median_of(view_)});
    view_.clear();
    seen_ = 0;
    ++size_;
}

void MachineMeasure::restart() {
    size_ = 0;
    seen_ = 0;
    skipped_ = 0;
    view_.clear();
    present_all_.clear();
    done_.clear();
}

std::optional<FrameCost> MachineMeasure::cost() const {
    if (measuring() || done_.size() < 2) return std::nullopt;
    // Least squares through the sizes' medians.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Size& s : done_) {
        n += 1;
        sx += s.pixels;
        sy += s.view;
        sxx += s.pixels * s.pixels;
        sxy += s.pixels * s.view;
    }
    // Zero when all sizes had the same pixel count, which leaves no slope to find.
    const double spread = n * sxx - sx * sx;
    if (spread <= 0.0) return std::nullopt;
    FrameCost c;
    c.per_pixel = (n * sxy - sx * sy) / spread;
    if (c.per_pixel <= 0.0) return std::nullopt;
    // Example: 10, 6.5 and 4 ms at 1, 0.5625 and 0.25 million pixels give 8 ms a million and 2 ms
    // fixed, before the present is added.
    c.fixed = std::max((sy - c.per_pixel * sx) / n, 0.0) + median_of(present_all_);
    return c;
}

std::string MachineMeasure::describe() const {
    std::string out = "3D view";
    char part[96];
    for (std::size_t k = 0; k < done_.size(); ++k) {
        std::snprintf(part, sizeof(part), "%s %.2f ms at %.0fk px", k ? "," : "", done_[k].view * 1000.0,
                      done_[k].pixels / 1000.0);
        out += part;
    }
    std::snprintf(part, sizeof(part), "; present %.2f ms", median_of(present_all_) * 1000.0);
    out += part;
    if (const auto c = cost()) {
        std::snprintf(part, sizeof(part), "; cost %.2f ms + %.2f ms a million pixels", c->fixed * 1000.0,
                      c->per_pixel * 1e9);
        out += part;
    }
    return out;
}

}  // namespace nq
