#pragma once
#include <functional>
#include <optional>
#include <string>

namespace CMN::KPUtil {

struct ResumeFxnOptions {
  std::optional<std::string> name;  // only for debug lines
};

// The text form of an owner's identity: one owner always gives the same text.
std::string ownerIdentity(const void* owner);

// The functions to run when the app comes back from the background, one per owner, in order of
// registration. Registering an owner again replaces its entry and moves it to the end.
void addResumeFxn(const void* owner, std::function<void()> fxn, const ResumeFxnOptions& options = {});
void removeResumeFxn(const void* owner, const ResumeFxnOptions& options = {});
// Runs every entry in list order; the list stays as it is.
void runResumeFxns();

}  // namespace CMN::KPUtil
