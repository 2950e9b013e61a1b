#pragma once
#include "platform/skeleton/Timeline.h"

namespace platform::skeleton {

// Degrees added to the bone's setup rotation. Each key turns the short way round from the one before.
class RotateTimeline : public KeyedTimeline<1> {
 public:
  explicit RotateTimeline(int bone) : bone_(bone) {}
  // Keys come in time order; use this, not KeyedTimeline::addKey.
  void addAngle(double time, double degrees, Curve curve);
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const override;
  void setToSetupPose(Skeleton& skeleton) const override;

 private:
  int bone_;
};

// A distance added to the bone's setup position.
class TranslateTimeline : public KeyedTimeline<2> {
 public:
  explicit TranslateTimeline(int bone) : bone_(bone) {}
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const override;
  void setToSetupPose(Skeleton& skeleton) const override;

 private:
  int bone_;
};

// Factors multiplied with the bone's setup scale.
class ScaleTimeline : public KeyedTimeline<2> {
 public:
  explicit ScaleTimeline(int bone) : bone_(bone) {}
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const override;
  void setToSetupPose(Skeleton& skeleton) const override;

 private:
  int bone_;
};

// Degrees added to the bone's setup shear of its x and y axes.
class ShearTimeline : public KeyedTimeline<2> {
 public:
  explicit ShearTimeline(int bone) : bone_(bone) {}
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const override;
  void setToSetupPose(Skeleton& skeleton) const override;

 private:
  int bone_;
};

}  // namespace platform::skeleton
