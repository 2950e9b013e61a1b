#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"

namespace platform {

class Runtime;
class Sprite;

struct SpriteSequence {
  std::string name;
  // Frames start .. start + count - 1 of the sheet, unless `frames` lists them.
  int start = 1;
  int count = 1;
  std::vector<int> frames;
  double time = 0;                          // ms for the whole sequence; 0 shows each frame for one app frame
  int loopCount = 0;                        // 0 loops for ever
  std::string loopDirection = "forward";    // or "bounce": there and back again is one loop
  std::shared_ptr<const ImageSheet> sheet;  // none: the sprite's own sheet
};

// Phases: "began" on the first frame after play(), "next" at a new frame, "loop" when a loop starts
// again, "ended" when the last loop of a finite sequence is over.
struct SpriteEvent {
  std::string phase;
  Sprite* target = nullptr;
};

// An animated picture: plays one of its sequences at a time, frame by frame on the runtime's
// frames. It listens to the frames only while it plays; each frame is shown at its own size.
class Sprite : public Image {
  struct Sequence {
    std::string name;
    std::vector<int> frames;
    std::shared_ptr<const ImageSheet> sheet;
    double time;
    int loopCount;
    bool bounce;
  };
  struct Token {};

 public:
  using Listener = std::function<void(const SpriteEvent&)>;

  Sprite(Token, std::vector<Sequence> sequences);
  ~Sprite() override;
  std::string_view typeName() const override { return "Sprite"; }
  void describe(std::ostream& out) const override;

  // Playing again after "ended" starts the sequence over.
  void play();
  void pause();
  // Stops at the first frame of the named sequence.
  void setSequence(const std::string& name);
  // Shows frame n (from 1) of the current sequence; playing goes on from there.
  void setFrame(int n);

  bool isPlaying() const { return playing_; }
  int frame() const { return static_cast<int>(position(elapsed_).index) + 1; }
  int numFrames() const { return static_cast<int>(current().frames.size()); }
  const std::string& sequence() const { return current().name; }

  // Larger is faster; kept within 0.05 to 20.
  double timeScale = 1;

  int addSpriteListener(Listener fn);
  void removeSpriteListener(int id);

 private:
  friend std::shared_ptr<Sprite> newSprite(const std::shared_ptr<const ImageSheet>& sheet,
                                           const std::vector<SpriteSequence>& sequences);
  struct Position {
    std::int64_t loop;
    std::int64_t index;
    bool ended;
  };
  const Sequence& current() const { return sequences_[sequence_]; }
  double frameTime() const;
  Position position(double elapsed) const;
  void show(const Position& at);
  void advanceTo(double t);
  void stopListening();
  void emit(const std::string& phase);

  std::vector<Sequence> sequences_;
  std::size_t sequence_ = 0;
  double elapsed_ = 0;  // sequence time since its start, ms
  bool playing_ = false;
  bool beganDue_ = false;
  std::uint64_t epoch_ = 0;  // moves on every change a listener may make
  double lastTime_ = 0;
  Runtime* runtime_ = nullptr;
  int frameListener_ = 0;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
};

// nullptr, with a log line, without a sheet or sequences, or for a sequence whose frames its sheet
// does not have, whose loop count is negative or whose direction is unknown.
std::shared_ptr<Sprite> newSprite(const std::shared_ptr<const ImageSheet>& sheet,
                                  const std::vector<SpriteSequence>& sequences);

}  // namespace platform
