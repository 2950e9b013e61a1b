/*
 * Keeps the functions to run when the app returns, in one list per runtime, and runs them on
 * request. Owners are known only by the text of their address and are never dereferenced. Nothing
 * here notices the end of an owner, so whoever registers one must also remove it before it goes
 * away.
 */
#include "CMN/KPUtil/Resume.h"

#include <cstdio>
#include <vector>

#include "CMN/KPUtil/Log.h"
#include "platform/core/RuntimeLocal.h"

namespace CMN::KPUtil {
namespace {

struct ResumeFxnData {
  std::string id;
  std::function<void()> fxn;
  std::optional<std::string> name;
};
using ResumeFxnDatas = std::vector<ResumeFxnData>;

// One list per run of the app; a runtime is one run.
ResumeFxnDatas& resumeFxnDatas() {
  static platform::RuntimeLocal<ResumeFxnDatas> list(
      [](platform::Runtime&) { return std::make_unique<ResumeFxnDatas>(); });
  return list.get();
}

std::string nameText(const std::optional<std::string>& name) {
  return name.value_or(std::string(kNoneText));
}

}  // namespace

std::string ownerIdentity(const void* owner) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", owner);
  return text;
}

void addResumeFxn(const void* owner, std::function<void()> fxn, const ResumeFxnOptions& options) {
  const std::string id = ownerIdentity(owner);
  logDebug("kpUtil.addResumeFxn() " + nameText(options.name) + " obj " + id);
  // Removing first keeps one entry per owner: registering A, B and then A again leaves B, A.
  removeResumeFxn(owner, options);
  resumeFxnDatas().push_back({id, std::move(fxn), options.name});
}

void removeResumeFxn(const void* owner, const ResumeFxnOptions& options) {
  const std::string id = ownerIdentity(owner);
  ResumeFxnDatas& list = resumeFxnDatas();
  // Going backwards keeps the indexes still to be visited valid after an erase.
  for (auto i = list.size(); i-- > 0;) {
    if (list[i].id != id) continue;
    logDebug("kpUtil.removeResumeFxn() " + nameText(options.name) + " id " + id);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Built after the removal, so the debug table shows what remains, numbered from 1.
  std::vector<std::pair<std::string, std::string>> dump;
  for (std::size_t i = 0; i < list.size(); ++i) {
    dump.emplace_back(std::to_string(i + 1), "id " + list[i].id + " name " + nameText(list[i].name));
  }
  logTable(dump, "resumeFxnDatas");
}

void runResumeFxns() {
  // A copy, because a function may add or remove entries while the loop runs. An entry removed
  // during the round still runs in it, and one added waits for the next.
  const ResumeFxnDatas snapshot = resumeFxnDatas();
  for (const auto& entry : snapshot) {
    logDebug("kpUtil.onSystemEvent() calling resume function: " + nameText(entry.name) + " obj " + entry.id);
    if (entry.fxn) entry.fxn();
  }
}

}  // namespace CMN::KPUtil
