/*
 * Runs three independent looping movements on one letter: a wobble of the glyph's fill effect, a
 * drift of the body's position and a squash of the body's scale. attach() has to come first,
 * because the wobble dereferences the glyph and the other two animate the body. Each movement has
 * its own transition handle and loops by starting the next leg from the completion callback, so
 * cancelling that handle breaks the loop.
 */
#include "zadozudavu/LetterMotion.h"

#include <array>
#include <cmath>

#include "platform/core/Random.h"

namespace zadozudavu {
namespace {

constexpr const char* kWobbleEffect = "filter.wobble";
constexpr double kCrazyStretch = 0.2;

// The target as a multiple of the drawn amplitude, and the time in drawn periods. With 10 and 500
// ms the legs run to 10 in 500 ms, to -10 in 1000 ms and to 0 in 500 ms.
struct WobbleLeg {
  int amplitudeSign;
  int periods;
};
// Out to +A, across to -A, back to rest: one cycle of the jelly.
constexpr std::array<WobbleLeg, 3> kWobbleLegs{{{1, 1}, {-1, 2}, {0, 1}}};

}  // namespace

void LetterMotion::attach(const std::shared_ptr<platform::DisplayObject>& body,
                          std::shared_ptr<platform::PaintedObject> glyph, double scale) {
  // Held weakly, so that the movements do not by themselves keep the body alive.
  body_ = body;
  glyph_ = std::move(glyph);
  scale_ = scale;
}

void LetterMotion::startWobble() {
  // Drops only a start still waiting; a wobble already running goes on until beginWobbleCycle()
  // replaces it.
  platform::timer::cancel(wobbleStart_);
  const int periodMs = platform::randomInt(300, 1000);
  const int amplitude = platform::randomInt(5, 12);
  wobbleStart_ = platform::timer::performWithDelay(
      platform::randomInt(10, 1000), std::function<void()>(platform::guard(this, [this, periodMs, amplitude] {
        beginWobbleCycle(periodMs, amplitude);
      })));
}

void LetterMotion::beginWobbleCycle(int periodMs, int amplitude) {
  platform::transition::cancel(wobble_);
  wobbleFilter_ = glyph_->setFillEffect(kWobbleEffect);
  wobbleLeg(0, periodMs, amplitude);
}

void LetterMotion::wobbleLeg(int leg, int periodMs, int amplitude) {
  // One past the last leg: the next cycle reuses the same period and amplitude.
  if (leg == static_cast<int>(kWobbleLegs.size())) {
    beginWobbleCycle(periodMs, amplitude);
    return;
  }
  const WobbleLeg& step = kWobbleLegs[static_cast<std::size_t>(leg)];
  wobble_ = platform::transition::to(wobbleFilter_,
                                     {.amplitude = double(step.amplitudeSign * amplitude),
                                      .time = double(step.periods * periodMs),
                                      .onComplete = platform::guard(this, [this, leg, periodMs, amplitude] {
                                        wobbleLeg(leg + 1, periodMs, amplitude);
                                      })});
}

void LetterMotion::cancelWobble() {
  platform::timer::cancel(wobbleStart_);
  platform::transition::cancel(wobble_);
}

void LetterMotion::stopWobble() {
  cancelWobble();
  // Setting the effect again replaces a filter that may have been halted mid-leg at some other
  // amplitude.
  wobbleFilter_ = glyph_->setFillEffect(kWobbleEffect);
}

void LetterMotion::startFloat() {
  platform::transition::cancel(float_);
  const double distance = platform::randomInt(3, 7);
  // Half a turn is enough, since the return leg covers the opposite direction. A draw of 20 gives
  // a right angle, so the drift is vertical.
  const double angle = platform::randomInt(0, 40) * M_PI / 40;
  const double legMs = platform::randomInt(700, 2000);
  floatLeg(distance * std::cos(angle), distance * std::sin(angle), legMs);
}

// Each leg goes from wherever the body is, the next one back the other way.
void LetterMotion::floatLeg(double dx, double dy, double ms) {
  // With delta set, x and y are offsets: (3, 4) is followed by (-3, -4), and the two legs cancel
  // out.
  float_ = platform::transition::to(
      body_.lock(), {.x = dx,
                     .y = dy,
                     .time = ms,
                     .delta = true,
                     .transition = platform::easing::inOutSine,
                     .onComplete = platform::guard(this, [this, dx, dy, ms] { floatLeg(-dx, -dy, ms); })});
}

void LetterMotion::stopFloat() {
  platform::transition::cancel(float_);
}

void LetterMotion::startCrazy() {
  platform::transition::cancel(crazy_);
  // The delay applies to the first leg only; later legs pass 0.
  crazyLeg(false, platform::randomInt(80, 120), platform::randomInt(0, 100));
}

void LetterMotion::crazyLeg(bool stretched, double halfPeriodMs, double delayMs) {
  // At scale 1 the first leg goes to 0.8 wide and 1.2 high, the next to 1.2 wide and 0.8 high.
  const double wide = stretched ? kCrazyStretch : -kCrazyStretch;
  crazy_ = platform::transition::to(
      body_.lock(), {.xScale = scale_ + wide,
                     .yScale = scale_ - wide,
                     .time = halfPeriodMs,
                     .delay = delayMs,
                     .onComplete = platform::guard(
                         this, [this, stretched, halfPeriodMs] { crazyLeg(!stretched, halfPeriodMs, 0); })});
}

void LetterMotion::stopCrazy() {
  platform::transition::cancel(crazy_);
  if (auto body = body_.lock()) body->xScale = body->yScale = scale_;
}

void LetterMotion::release() {
  // Unlike stopWobble() this leaves the glyph alone, so it also works when attach() never ran and
  // the glyph is null.
  cancelWobble();
  platform::transition::cancel(float_);
  platform::transition::cancel(crazy_);
  endLifetime();
}

}  // namespace zadozudavu
