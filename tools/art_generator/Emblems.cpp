/*
 * Describes a set of named emblems as signed distance functions, negative inside a shape and
 * positive outside, with y growing downward so that a tip at y = -0.95 is at the top. The small
 * helpers turn vertex lists and a few curves into such functions, and Build combines them by
 * union, subtraction and intersection into a main shape and, for some names, a second one. Table
 * runs Build once, on the first lookup or listing, and FindEmblem and EmblemNames both read that
 * shared map. CardEmblemCycle is a separate hand-ordered list whose strings have to match names
 * registered in Build.
 */
#include "tools/art_generator/Emblems.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Because y grows downward, a positive angle turns counterclockwise on screen: {0, -1} turned by
// 90 gives {-1, 0}, so up becomes left.
Vec Rot(Vec p, float degrees) {
    float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {p.x * c + p.y * s, -p.x * s + p.y * c};
}

// The default start of -90 degrees puts the first vertex at {0, -r}, the top; the rest follow
// clockwise on screen, 360 / n degrees apart.
std::vector<Vec> Regular(int n, float r, float startDeg = -90.0f) {
    std::vector<Vec> v;
    for (int i = 0; i < n; ++i) {
        float a = (startDeg + 360.0f * i / n) * kPi / 180.0f;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// Takes 2n steps of 180 / n degrees, alternating the two radii, so even indices are tips and odd
// ones notches. With n = 5 the step is 36 degrees and the first tip is at the top.
std::vector<Vec> StarPoints(int n, float outer, float inner, float startDeg = -90.0f) {
    std::vector<Vec> v;
    for (int i = 0; i < 2 * n; ++i) {
        float a = (startDeg + 180.0f * i / n) * kPi / 180.0f;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// The closure owns the vertices, so the returned function stays valid after the caller's vector is
// gone.
Sdf Poly(std::vector<Vec> v) {
    return [v = std::move(v)](Vec p) { return SdPolygon(p, v); };
}

// The shape moved to `at`, turned by `degrees` and scaled by `s`.
Sdf Place(Sdf f, Vec at, float degrees, float s) {
    // Works backwards: the sample point is moved, shrunk and turned by the opposite angle into the
    // shape's own frame. Multiplying the result by `s` turns it back into a distance in the outer
    // frame; without that, line widths and unions would be off for any scale but 1. `s` must be
    // positive, since it is also a divisor.
    return [=](Vec p) { return f(Rot({(p.x - at.x) / s, (p.y - at.y) / s}, -degrees)) * s; };
}

// sin(t / 2) is zero at t = 0 and one at t = pi, which pinches the outline to a point at the top
// {0, -0.95} and leaves it round at the bottom. It is widest, about 0.6 to each side, near y =
// 0.32.
Sdf Drop() {
    std::vector<Vec> v;
    for (int i = 0; i < 64; ++i) {
        float t = 2 * kPi * i / 64;
        v.push_back({0.78f * std::sin(t) * std::sin(t / 2), -0.95f * std::cos(t)});
    }
    return Poly(v);
}

Sdf ArrowUp() {
    return Poly({{0, -0.95f}, {0.78f, -0.1f}, {0.3f, -0.1f}, {0.3f, 0.92f}, {-0.3f, 0.92f}, {-0.3f, -0.1f}, {-0.78f, -0.1f}});
}

// Stands upright with the point at the top; guard, grip and pommel overlap one another down the
// centre line, so the unions leave no gaps. Callers tilt it through Place.
Sdf Sword() {
    Sdf blade = Poly({{0, -0.98f}, {0.13f, -0.8f}, {0.13f, 0.34f}, {-0.13f, 0.34f}, {-0.13f, -0.8f}});
    return [blade](Vec p) {
        float d = blade(p);
        d = Union(d, SdRoundBox(p, {0, 0.42f}, {0.42f, 0.07f}, 0.05f));
        d = Union(d, SdRoundBox(p, {0, 0.64f}, {0.065f, 0.2f}, 0.03f));
        return Union(d, SdCircle(p, {0, 0.88f}, 0.11f));
    };
}

// `halfWidth` must be above zero and no larger than `height`: past that the centres swap sides and
// the width no longer comes out as asked. For a wide lens, build a tall one and turn it by 90
// degrees, as "eye" does.
Sdf Lens(float halfWidth, float height) {
    // Two circles meeting at the top and bottom points.
    float r = (halfWidth * halfWidth + height * height) / (2 * halfWidth);
    // Each circle is pushed sideways until its far edge sits at `halfWidth`. For 0.5 and 0.95 the
    // radius is 1.1525 and the offset 0.6525, so the overlap reaches 0.5 to each side and the
    // circles cross at y = +-0.95.
    float off = r - halfWidth;
    return [=](Vec p) { return Intersect(SdCircle(p, {-off, 0}, r), SdCircle(p, {off, 0}, r)); };
}

std::map<std::string, Emblem> Build() {
    std::map<std::string, Emblem> m;
    // The second function stays empty for emblems registered with one shape, so test it before
    // calling it. Registering a name twice silently replaces the earlier emblem.
    auto add = [&](const std::string& n, Sdf s, Sdf d = nullptr) { m[n] = Emblem{std::move(s), std::move(d)}; };

    add("circle", [](Vec p) { return SdCircle(p, {0, 0}, 0.82f); });
    // Taking the absolute distance to a circle and subtracting a half thickness gives a band: here
    // from radius 0.44 to 0.84. The other rings and outlines below use the same step.
    add("ring", [](Vec p) { return std::fabs(SdCircle(p, {0, 0}, 0.64f)) - 0.2f; });
    add("diamond", Poly({{0, -0.96f}, {0.72f, 0}, {0, 0.96f}, {-0.72f, 0}}));
    add("triangle", Poly({{0, -0.9f}, {0.92f, 0.72f}, {-0.92f, 0.72f}}));
    add("square", [](Vec p) { return SdRoundBox(p, {0, 0}, {0.72f, 0.72f}, 0.16f); });
    add("pentagon", Poly(Regular(5, 0.92f)));
    add("hexagon", Poly(Regular(6, 0.92f)));
    add("star", Poly(StarPoints(5, 0.98f, 0.42f)));
    add("star6", Poly(StarPoints(6, 0.96f, 0.55f)));
    add("burst", Poly(StarPoints(12, 0.96f, 0.68f)));
    auto plus = [](Vec p) {
        return Union(SdRoundBox(p, {0, 0}, {0.28f, 0.86f}, 0.08f), SdRoundBox(p, {0, 0}, {0.86f, 0.28f}, 0.08f));
    };
    add("plus", plus);
    add("cross", Place(plus, {0, 0}, 45, 1.0f));
    {
        std::vector<Vec> v{{-0.78f, -0.86f}, {0.78f, -0.86f}, {0.78f, 0.0f}};
        // The loops skip t = 0 and t = 1 because those corners are pushed by hand, which keeps
        // repeated vertices out of the outline. Halfway, at t = 0.5, the right side is at about
        // {0.28, 0.68}.
        for (int i = 1; i < 24; ++i) {
            float t = static_cast<float>(i) / 24;
            v.push_back({0.78f * (1 - t) * std::cos(t * kPi / 2), 0.0f + 0.96f * std::sin(t * kPi / 2)});
        }
        v.push_back({0, 0.96f});
        // Counts down so that the left side is walked from the bottom tip back up, keeping the
        // vertices in order around the shield.
        for (int i = 23; i >= 1; --i) {
            float t = static_cast<float>(i) / 24;
            v.push_back({-0.78f * (1 - t) * std::cos(t * kPi / 2), 0.0f + 0.96f * std::sin(t * kPi / 2)});
        }
        v.push_back({-0.78f, 0.0f});
        add("shield", Poly(v), Poly({{-0.05f, -0.7f}, {0.05f, -0.7f}, {0.05f, 0.7f}, {-0.05f, 0.7f}}));
    }
    {
        std::vector<Vec> v;
        for (int i = 0; i < 72; ++i) {
            float t = 2 * kPi * i / 72, s = std::sin(t);
            float x = 16 * s * s * s;
            float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            // The curve is written for y growing upward, hence the minus sign. The notch at t = 0
            // has y = 5 and lands at -0.39; the lower tip at t = pi has y = -17 and lands at 0.87.
            v.push_back({x / 17.5f, -y / 17.5f - 0.1f});
        }
        add("heart", Poly(v));
    }
    add("drop", Drop());
    add("crescent", [](Vec p) { return Subtract(SdCircle(p, {0, 0}, 0.86f), SdCircle(p, {0.38f, -0.22f}, 0.7f)); });
    add("bolt", Poly({{0.12f, -0.96f}, {0.62f, -0.96f}, {0.22f, -0.18f}, {0.58f, -0.18f}, {-0.36f, 0.96f},
                      {-0.06f, 0.1f}, {-0.46f, 0.1f}}));
    // -45 degrees turns the upright blade clockwise, so its point is at the upper right.
    add("sword", Place(Sword(), {0, 0}, -45, 1.0f));
    add("crossedSwords", [s = Sword()](Vec p) {
        return Union(Place(s, {0, 0}, 45, 0.95f)(p), Place(s, {0, 0}, -45, 0.95f)(p));
    });
    {
        Sdf arrow = [](Vec p) {
            float d = SdRoundBox(p, {0, 0.12f}, {0.06f, 0.75f}, 0.03f);
            d = Union(d, SdPolygon(p, {{0, -1.0f}, {0.26f, -0.6f}, {-0.26f, -0.6f}}));
            d = Union(d, SdPolygon(p, {{0.05f, 0.5f}, {0.3f, 0.72f}, {0.3f, 0.98f}, {0.05f, 0.78f}}));
            return Union(d, SdPolygon(p, {{-0.05f, 0.5f}, {-0.05f, 0.78f}, {-0.3f, 0.98f}, {-0.3f, 0.72f}}));
        };
        add("arrow", Place(arrow, {0, 0}, -45, 1.0f));
    }
    add("arrowUp", ArrowUp());
    add("arrowDown", Place(ArrowUp(), {0, 0}, 180, 1.0f));
    add("arrowRight", Place(ArrowUp(), {0, 0}, -90, 1.0f));
    add("arrowLeft", Place(ArrowUp(), {0, 0}, 90, 1.0f));
    // A hand pointing up with its index finger (the tutorial's finger pointer).
    add("finger", [](Vec p) {
        // The index finger ends at y = 0.12 and the palm starts at 0.04, so the two overlap and
        // merge into one outline.
        float d = SdRoundBox(p, {0.08f, -0.4f}, {0.15f, 0.52f}, 0.15f);
        d = Union(d, SdRoundBox(p, {-0.06f, 0.44f}, {0.44f, 0.4f}, 0.22f));
        return Union(d, SdRoundBox(p, {-0.5f, 0.12f}, {0.13f, 0.27f}, 0.13f));
    }, [](Vec p) {
        float d = SdRoundBox(p, {-0.06f, 0.24f}, {0.3f, 0.015f}, 0.01f);
        return Union(d, SdRoundBox(p, {-0.06f, 0.5f}, {0.3f, 0.015f}, 0.01f));
    });
    add("lock", [](Vec p) {
        float body = SdRoundBox(p, {0, 0.3f}, {0.7f, 0.56f}, 0.14f);
        // The ring's lower half disappears behind the body.
        return Union(body, std::fabs(SdCircle(p, {0, -0.3f}, 0.44f)) - 0.12f);
    }, [](Vec p) {
        return Union(SdCircle(p, {0, 0.18f}, 0.13f), SdSegment(p, {0, 0.2f}, {0, 0.52f}, 0.06f));
    });
    add("leaf", [l = Lens(0.45f, 0.92f)](Vec p) {
        return Union(Place(l, {0.05f, -0.05f}, 40, 1.0f)(p), SdSegment(p, {-0.15f, 0.2f}, {-0.7f, 0.8f}, 0.06f));
    }, [](Vec p) { return SdSegment(p, {-0.4f, 0.5f}, {0.45f, -0.5f}, 0.03f); });
    {
        // A rounded base, a tall middle tongue and one lower tongue on each side.
        std::vector<Vec> v;
        // With y downward, angles from 0 to pi trace the lower half circle from right to left. The
        // tongues that follow must therefore run from left to right to close the outline without
        // crossing it.
        for (int i = 0; i <= 20; ++i) {
            float a = kPi * i / 20;
            v.push_back({0.64f * std::cos(a), 0.3f + 0.64f * std::sin(a)});
        }
        for (Vec q : std::vector<Vec>{{-0.7f, -0.05f}, {-0.56f, -0.72f}, {-0.3f, -0.28f}, {-0.14f, -0.62f},
                                      {0.02f, -0.99f}, {0.24f, -0.5f}, {0.5f, -0.78f}, {0.68f, -0.1f}})
            v.push_back(q);
        // The inner drop is at half size around y = 0.38, covering about -0.1 to 0.86, which keeps
        // its lower end above the flame's base at 0.94.
        add("flame", Poly(v), [d = Drop()](Vec p) { return Place(d, {0, 0.38f}, 0, 0.5f)(p); });
    }
    add("snowflake", [](Vec p) {
        // Starts farther away than any real distance, so the first union simply replaces it.
        float d = 1e9f;
        for (int k = 0; k < 6; ++k) {
            Vec a = Rot({0, -0.92f}, 60.0f * k);
            d = Union(d, SdSegment(p, {0, 0}, a, 0.09f));
            // The side twigs are defined on the upright arm and turned by the same angle as the
            // arm, so all six arms match.
            Vec mid = Rot({0, -0.55f}, 60.0f * k);
            d = Union(d, SdSegment(p, mid, Rot({0.26f, -0.8f}, 60.0f * k), 0.07f));
            d = Union(d, SdSegment(p, mid, Rot({-0.26f, -0.8f}, 60.0f * k), 0.07f));
        }
        return d;
    });
    add("skull", [](Vec p) {
        float d = Union(SdCircle(p, {0, -0.18f}, 0.72f), SdRoundBox(p, {0, 0.52f}, {0.4f, 0.32f}, 0.1f));
        // The cuts come after head and jaw are joined; joining a part later could fill them in
        // again.
        d = Subtract(d, SdCircle(p, {-0.28f, -0.1f}, 0.19f));
        d = Subtract(d, SdCircle(p, {0.28f, -0.1f}, 0.19f));
        d = Subtract(d, SdPolygon(p, {{0, 0.12f}, {0.1f, 0.32f}, {-0.1f, 0.32f}}));
        // The slits between the teeth run from y = 0.58 to 0.86 while the jaw ends at 0.84, so
        // they are open at the bottom.
        for (float x : {-0.2f, 0.0f, 0.2f}) d = Subtract(d, SdRoundBox(p, {x, 0.72f}, {0.035f, 0.14f}, 0.02f));
        return d;
    });
    add("crown", Poly({{-0.88f, 0.62f}, {-0.88f, -0.52f}, {-0.45f, 0.0f}, {0, -0.74f}, {0.45f, 0.0f}, {0.88f, -0.52f},
                       {0.88f, 0.62f}}),
        [](Vec p) { return SdSegment(p, {-0.7f, 0.38f}, {0.7f, 0.38f}, 0.04f); });
    add("sun", [s = Poly(StarPoints(10, 0.98f, 0.6f))](Vec p) { return Union(SdCircle(p, {0, 0}, 0.55f), s(p)); },
        [](Vec p) { return std::fabs(SdCircle(p, {0, 0}, 0.4f)) - 0.03f; });
    add("clover", [](Vec p) {
        float d = SdSegment(p, {0, 0.2f}, {0.3f, 0.95f}, 0.07f);
        for (int k = 0; k < 4; ++k) {
            Vec c = Rot({0, -0.4f}, 90.0f * k + 45.0f);
            // The shift of -0.1 is applied after turning, so all four leaves move up together
            // instead of outward. The first one is centred at about {-0.28, -0.38}.
            d = Union(d, SdCircle(p, {c.x, c.y - 0.1f}, 0.34f));
        }
        return d;
    });
    add("butterfly", [](Vec p) {
        float d = SdRoundBox(p, {0, 0}, {0.07f, 0.62f}, 0.07f);
        d = Union(d, SdCircle(p, {-0.44f, -0.3f}, 0.44f));
        d = Union(d, SdCircle(p, {0.44f, -0.3f}, 0.44f));
        d = Union(d, SdCircle(p, {-0.32f, 0.38f}, 0.3f));
        return Union(d, SdCircle(p, {0.32f, 0.38f}, 0.3f));
    }, [](Vec p) { return SdSegment(p, {0, -0.5f}, {0, 0.55f}, 0.025f); });
    add("feather", [l = Lens(0.36f, 0.95f)](Vec p) {
        return Union(Place(l, {0.1f, -0.1f}, 35, 0.95f)(p), SdSegment(p, {-0.2f, 0.25f}, {-0.62f, 0.9f}, 0.045f));
    }, [](Vec p) { return SdSegment(p, {-0.35f, 0.45f}, {0.52f, -0.82f}, 0.025f); });
    {
        std::vector<Vec> outer, inner;
        for (int i = 0; i <= 24; ++i) {
            float t = static_cast<float>(i) / 24;
            float a = (200.0f - 150.0f * t) * kPi / 180.0f;
            float r = 0.8f;
            // The half width shrinks evenly from 0.38 at the wide end to 0.02 at the tip; the
            // small remainder keeps the two edges from meeting in one point.
            float w = 0.36f * (1 - t) + 0.02f;
            Vec c{0.1f + r * std::cos(a), 0.35f + r * std::sin(a) * 1.0f};
            Vec n{std::cos(a), std::sin(a)};
            outer.push_back({c.x + n.x * w, c.y + n.y * w});
            inner.push_back({c.x - n.x * w, c.y - n.y * w});
        }
        // One edge was collected from base to tip, so the other is reversed to run from tip to
        // base. Without this the joined outline would cross itself.
        std::reverse(inner.begin(), inner.end());
        outer.insert(outer.end(), inner.begin(), inner.end());
        add("horn", Poly(outer));
    }
    add("fang", Poly({{-0.5f, -0.85f}, {0.5f, -0.85f}, {0.38f, -0.2f}, {0.12f, 0.5f}, {-0.05f, 0.95f}, {-0.2f, 0.4f},
                      {-0.42f, -0.2f}}));
    add("scroll", [](Vec p) {
        float d = SdRoundBox(p, {0, 0}, {0.6f, 0.7f}, 0.06f);
        d = Union(d, SdRoundBox(p, {0, -0.72f}, {0.78f, 0.15f}, 0.15f));
        return Union(d, SdRoundBox(p, {0, 0.72f}, {0.78f, 0.15f}, 0.15f));
    }, [](Vec p) {
        float d = SdSegment(p, {-0.4f, -0.3f}, {0.4f, -0.3f}, 0.03f);
        d = Union(d, SdSegment(p, {-0.4f, 0.0f}, {0.4f, 0.0f}, 0.03f));
        return Union(d, SdSegment(p, {-0.4f, 0.3f}, {0.2f, 0.3f}, 0.03f));
    });
    // Board and grain lines get the same placement, so a new angle has to be set in both for the
    // lines to stay along the board.
    add("plank", Place([](Vec p) { return SdRoundBox(p, {0, 0}, {0.95f, 0.3f}, 0.08f); }, {0, 0}, -25, 1.0f),
        Place([](Vec p) {
            return Union(SdSegment(p, {-0.75f, -0.1f}, {0.3f, -0.1f}, 0.025f), SdSegment(p, {-0.3f, 0.12f}, {0.75f, 0.12f}, 0.025f));
        }, {0, 0}, -25, 1.0f));
    add("rope", [](Vec p) {
        // The bands cover radii 0.44 to 0.72 and 0.2 to 0.4, which leaves a thin gap that makes
        // the coils readable.
        float d = std::fabs(SdCircle(p, {0, -0.1f}, 0.58f)) - 0.14f;
        d = Union(d, std::fabs(SdCircle(p, {0, -0.1f}, 0.3f)) - 0.1f);
        return Union(d, SdSegment(p, {0.45f, 0.3f}, {0.75f, 0.9f}, 0.12f));
    });
    add("potion", [](Vec p) {
        float d = SdCircle(p, {0, 0.3f}, 0.62f);
        d = Union(d, SdRoundBox(p, {0, -0.45f}, {0.2f, 0.3f}, 0.04f));
        return Union(d, SdRoundBox(p, {0, -0.8f}, {0.3f, 0.09f}, 0.05f));
    }, [](Vec p) { return SdSegment(p, {-0.45f, 0.18f}, {0.45f, 0.18f}, 0.035f); });
    // The facet lines repeat the outline's corner coordinates, so moving a corner means moving the
    // line ends with it.
    add("gem", Poly({{-0.45f, -0.72f}, {0.45f, -0.72f}, {0.92f, -0.2f}, {0, 0.92f}, {-0.92f, -0.2f}}), [](Vec p) {
        float d = SdSegment(p, {-0.92f, -0.2f}, {0.92f, -0.2f}, 0.025f);
        d = Union(d, SdSegment(p, {-0.25f, -0.2f}, {0, 0.9f}, 0.025f));
        d = Union(d, SdSegment(p, {0.25f, -0.2f}, {0, 0.9f}, 0.025f));
        d = Union(d, SdSegment(p, {-0.25f, -0.2f}, {-0.45f, -0.72f}, 0.025f));
        return Union(d, SdSegment(p, {0.25f, -0.2f}, {0.45f, -0.72f}, 0.025f));
    });
    add("coin", [](Vec p) { return SdCircle(p, {0, 0}, 0.86f); },
        [](Vec p) { return std::fabs(SdCircle(p, {0, 0}, 0.64f)) - 0.05f; });
    // Starting at -67.5 degrees, half a step off the top, gives the octagon a flat upper edge
    // instead of a corner.
    add("chip", Poly(Regular(8, 0.92f, -67.5f)), [](Vec p) { return std::fabs(SdCircle(p, {0, 0}, 0.52f)) - 0.06f; });
    add("ticket", [](Vec p) {
        float d = SdRoundBox(p, {0, 0}, {0.92f, 0.56f}, 0.1f);
        // The circles are centred on the short edges, so only half of each bites into the ticket,
        // as a notch 0.2 deep.
        d = Subtract(d, SdCircle(p, {-0.92f, 0}, 0.2f));
        return Subtract(d, SdCircle(p, {0.92f, 0}, 0.2f));
    }, [](Vec p) { return SdSegment(p, {0.35f, -0.42f}, {0.35f, 0.42f}, 0.03f); });
    add("hourglass", Poly({{-0.62f, -0.92f}, {0.62f, -0.92f}, {0.1f, 0}, {0.62f, 0.92f}, {-0.62f, 0.92f}, {-0.1f, 0}}));
    add("ankh", [](Vec p) {
        float d = std::fabs(SdCircle(p, {0, -0.52f}, 0.3f)) - 0.11f;
        d = Union(d, SdRoundBox(p, {0, 0.4f}, {0.11f, 0.55f}, 0.04f));
        return Union(d, SdRoundBox(p, {0, -0.1f}, {0.58f, 0.11f}, 0.04f));
    });
    add("forbid", [](Vec p) {
        float d = std::fabs(SdCircle(p, {0, 0}, 0.74f)) - 0.14f;
        // The bar's ends are about 0.735 from the centre, close to the band's middle at 0.74, so
        // it joins the ring without sticking out.
        return Union(d, SdSegment(p, {-0.52f, 0.52f}, {0.52f, -0.52f}, 0.13f));
    });
    add("cycle", [](Vec p) {
        float ring = std::fabs(SdCircle(p, {0, 0}, 0.62f)) - 0.14f;
        // Cut a gap at the upper right, then put an arrowhead at one end of it.
        float gap = SdPolygon(p, {{0, 0}, {0.2f, -1.2f}, {1.2f, -1.2f}, {1.2f, -0.2f}});
        // The wedge reaches at least 1.2 from the centre and the band ends at 0.76, so the ring is
        // cut right through. The arrowhead is added afterwards because part of it lies inside the
        // wedge and would be cut away.
        float d = Subtract(ring, gap);
        return Union(d, SdPolygon(p, {{0.62f, -0.2f}, {0.98f, -0.2f}, {0.8f, 0.12f}}) - 0.0f);
    });
    // The star's tips stop at 0.62 and the ring begins at 0.69, so a narrow space remains between
    // them.
    add("pentacle", [s = Poly(StarPoints(5, 0.62f, 0.25f))](Vec p) {
        return Union(std::fabs(SdCircle(p, {0, 0}, 0.8f)) - 0.11f, s(p));
    });
    add("banknote", [](Vec p) { return SdRoundBox(p, {0, 0}, {0.96f, 0.56f}, 0.1f); }, [](Vec p) {
        float d = std::fabs(SdCircle(p, {0, 0}, 0.28f)) - 0.05f;
        return Union(d, std::fabs(SdRoundBox(p, {0, 0}, {0.8f, 0.42f}, 0.06f)) - 0.03f);
    });
    add("bag", [](Vec p) {
        float d = SdCircle(p, {0, 0.28f}, 0.66f);
        d = Union(d, SdRoundBox(p, {0, -0.45f}, {0.24f, 0.16f}, 0.06f));
        return Union(d, SdPolygon(p, {{-0.45f, -0.92f}, {0.45f, -0.92f}, {0.15f, -0.55f}, {-0.15f, -0.55f}}));
    }, [](Vec p) { return SdSegment(p, {-0.28f, -0.5f}, {0.28f, -0.5f}, 0.04f); });
    add("eye", [l = Lens(0.5f, 0.95f)](Vec p) { return Place(l, {0, 0}, 90, 1.0f)(p); },
        [](Vec p) { return std::fabs(SdCircle(p, {0, 0}, 0.28f)) - 0.09f; });
    add("tower", [](Vec p) {
        float d = SdRoundBox(p, {0, 0.2f}, {0.48f, 0.72f}, 0.04f);
        // The battlements reach down to y = -0.42, past the wall's top at -0.52, and so merge with
        // it.
        for (float x : {-0.48f, 0.0f, 0.48f}) d = Union(d, SdRoundBox(p, {x, -0.62f}, {0.14f, 0.2f}, 0.03f));
        // The doorway ends at 0.94, below the wall's foot at 0.92, so it is open at the ground.
        return Subtract(d, SdRoundBox(p, {0, 0.7f}, {0.16f, 0.24f}, 0.14f));
    });
    add("wave", [](Vec p) {
        float d = 1e9f;
        for (int row = 0; row < 3; ++row) {
            float y0 = -0.55f + 0.55f * row;
            // Each row is a sine line cut into 16 straight pieces. Neighbours share an end point,
            // so the thick line has no breaks; one sample measures 3 * 16 = 48 segments.
            for (int i = 0; i < 16; ++i) {
                float x0 = -0.9f + 1.8f * i / 16, x1 = -0.9f + 1.8f * (i + 1) / 16;
                d = Union(d, SdSegment(p, {x0, y0 + 0.14f * std::sin(x0 * 5)}, {x1, y0 + 0.14f * std::sin(x1 * 5)}, 0.1f));
            }
        }
        return d;
    });
    add("cards", [](Vec p) {
        float back = Place([](Vec q) { return SdRoundBox(q, {0, 0}, {0.5f, 0.72f}, 0.1f); }, {-0.2f, 0.02f}, -14, 1.0f)(p);
        float front = Place([](Vec q) { return SdRoundBox(q, {0, 0}, {0.5f, 0.72f}, 0.1f); }, {0.22f, 0.06f}, 10, 1.0f)(p);
        return Union(back, front);
    }, [](Vec p) {
        // Repeats the front card's size, position and angle to draw a border along its edge;
        // change both together or the border drifts off the card.
        return std::fabs(Place([](Vec q) { return SdRoundBox(q, {0, 0}, {0.5f, 0.72f}, 0.1f); }, {0.22f, 0.06f}, 10, 1.0f)(p)) - 0.035f;
    });
    add("shard", Poly({{0.05f, -0.98f}, {0.55f, -0.3f}, {0.35f, 0.9f}, {-0.25f, 0.7f}, {-0.55f, -0.2f}}),
        [](Vec p) { return SdSegment(p, {0.05f, -0.9f}, {0.05f, 0.75f}, 0.03f); });
    add("log", [](Vec p) { return SdRoundBox(p, {0, 0}, {0.9f, 0.48f}, 0.46f); }, [](Vec p) {
        float d = std::fabs(SdCircle(p, {0.45f, 0}, 0.3f)) - 0.035f;
        d = Union(d, std::fabs(SdCircle(p, {0.45f, 0}, 0.14f)) - 0.035f);
        return Union(d, std::fabs(SdCircle(p, {0.45f, 0}, 0.46f)) - 0.035f);
    });
    return m;
}

// The map is built on the first call, with thread-safe initialization, and is never changed
// afterwards.
const std::map<std::string, Emblem>& Table() {
    static const std::map<std::string, Emblem> table = Build();
    return table;
}

}  // namespace

// On success `out` receives its own copy of the emblem; for an unknown name it is left untouched
// and the result is false. Names are case sensitive.
bool FindEmblem(const std::string& name, Emblem& out) {
    auto it = Table().find(name);
    if (it == Table().end()) return false;
    out = it->second;
    return true;
}

// Names come out in the map's sorted order, not in the order of registration, so "arrowDown"
// precedes "arrowLeft" although it is not related to the order of the card cycle.
std::vector<std::string> EmblemNames() {
    std::vector<std::string> out;
    for (const auto& [n, e] : Table()) out.push_back(n);
    return out;
}

// Holds 32 distinct names in a fixed order. Code that picks by index depends on that order, so
// inserting or moving an entry changes the emblem at every later index. Nothing checks the
// spelling here: a name absent from Build only shows up as a failed FindEmblem.
const std::vector<std::string>& CardEmblemCycle() {
    static const std::vector<std::string> cycle = {
        "star",   "shield", "heart",     "drop",    "crescent", "bolt",  "sword",    "arrow",  "leaf",
        "flame",  "skull",  "crown",     "sun",     "clover",   "butterfly", "feather", "horn", "fang",
        "potion", "gem",    "hourglass", "ankh",    "crossedSwords", "snowflake", "star6", "tower", "eye",
        "diamond", "hexagon", "pentacle", "wave", "burst"};
    return cycle;
}

}  // namespace art
