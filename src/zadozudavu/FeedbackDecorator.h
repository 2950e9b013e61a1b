#pragma once
#include <functional>
#include <memory>

#include "CMN/ButtonDecorator.h"
#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "zadozudavu/MenuDecorator.h"

namespace zadozudavu {

// The menu that asks parents to write to us: a short request, an "Email Us" button that opens the
// mail window addressed to our contact address, and a quill, inside the popup menu frame.
class FeedbackDecorator : public MenuDecorator {
 public:
  static constexpr double kPanelWidth = 450, kPanelHeight = 290;
  static constexpr const char* kSubject = "Morglet Dazer Feedback";

  // closeFxn is what the frame's close button and the back key call.
  void decorate(std::function<void()> closeFxn);
  void clean() override;

  const std::shared_ptr<CMN::ButtonDecorator>& emailButton() const { return emailButton_; }

 private:
  std::shared_ptr<platform::Group> makeContent();
  void onEmailUs();
  void openMailWindow();

  std::shared_ptr<CMN::ButtonDecorator> emailButton_;
  platform::SoundHandle tapSound_;
  CMN::SoundChannel tapChannel_;
};

}  // namespace zadozudavu
