// layout_compare A.png B.png [--canvas] [--max-cells F]
// Tells whether two screenshots taken at different window sizes show the same layout: both
// are reduced to a grid of 36 x 64 cells (the mean colour of each), and the share of cells
// whose colours differ clearly must stay below --max-cells (default 0.06; the shop behind
// the panels moves between two shots). With --canvas only the centred portrait canvas
// (1536:2726) of each picture is compared, as letterboxing places it.
// Exit 0 when the layouts match, 1 when they differ, 2 on bad input.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 36;
constexpr int kRows = 64;
constexpr double kClearDifference = 28.0;  // of 255, mean over the three channels

struct Cells {
    std::vector<double> rgb;  // kColumns * kRows * 3
};

bool Reduce(const char* file, bool canvasOnly, Cells* out) {
    SDL_Surface* loaded = IMG_Load(file);
    if (!loaded) {
        std::fprintf(stderr, "layout_compare: cannot read %s: %s\n", file, IMG_GetError());
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    int x0 = 0, y0 = 0, w = s->w, h = s->h;
    if (canvasOnly) {
        const double aspect = 1536.0 / 2726.0;
        if (static_cast<double>(w) / h > aspect) {
            const int cw = static_cast<int>(std::lround(h * aspect));
            x0 = (w - cw) / 2;
            w = cw;
        } else {
            const int ch = static_cast<int>(std::lround(w / aspect));
            y0 = (h - ch) / 2;
            h = ch;
        }
    }
    out->rgb.assign(kColumns * kRows * 3, 0.0);
    std::vector<int> counts(kColumns * kRows, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        const int row = y * kRows / h;
        const std::uint8_t* line = pixels + static_cast<std::size_t>(y0 + y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const int cell = row * kColumns + x * kColumns / w;
            const std::uint8_t* p = line + static_cast<std::size_t>(x0 + x) * 4;
            for (int c = 0; c < 3; ++c) out->rgb[cell * 3 + c] += p[c];
            ++counts[cell];
        }
    }
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        for (int c = 0; c < 3; ++c) out->rgb[cell * 3 + c] /= std::max(1, counts[cell]);
    }
    std::printf("%s: %dx%d, compared %dx%d at %d,%d\n", file, s->w, s->h, w, h, x0, y0);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    bool canvasOnly = false;
    double maxCells = 0.06;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--canvas") == 0) canvasOnly = true;
        else if (std::strcmp(argv[i], "--max-cells") == 0 && i + 1 < argc) maxCells = std::atof(argv[++i]);
        else files.emplace_back(argv[i]);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: layout_compare A.png B.png [--canvas] [--max-cells F]\n");
        return 2;
    }
    Cells a, b;
    if (!Reduce(files[0].c_str(), canvasOnly, &a) || !Reduce(files[1].c_str(), canvasOnly, &b)) return 2;
    int differing = 0;
    double total = 0;
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        double d = 0;
        for (int c = 0; c < 3; ++c) d += std::fabs(a.rgb[cell * 3 + c] - b.rgb[cell * 3 + c]);
        d /= 3;
        total += d;
        if (d > kClearDifference) ++differing;
    }
    const double share = static_cast<double>(differing) / (kColumns * kRows);
    std::printf("mean difference %.2f of 255; %d of %d cells differ clearly (%.1f%%, at most %.1f%% allowed)\n",
                total / (kColumns * kRows), differing, kColumns * kRows, share * 100, maxCells * 100);
    return share <= maxCells ? 0 : 1;
}
