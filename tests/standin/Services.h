#pragma once
#include "StandInServer.h"

// The services the stand-in plays, each under its own prefix. They answer as the real services
// document it; what the real services would do with the data is left out.
namespace standin {

// The makers' remote server: version check, usage log, push registration, error log, the marketing
// message (the file overlaymessage.json of the files folder, if any) and its pictures.
void addRemoteServer(StandInServer& server);
// The content servers content1, content2, cdn, bucket1 and bucket2: the files folder, read only.
void addContentServers(StandInServer& server);
// KISSmetrics' tracking interface, the Flurry event endpoint and Facebook's install report.
void addTrackers(StandInServer& server);
// Parse's REST interface for analytics events.
void addParse(StandInServer& server);
// Postmark's e-mail API and MailChimp's API 2.0 list subscription.
void addMailServices(StandInServer& server);

// The file at `relative` in the files folder, or a 404; never a file outside the folder.
void answerFile(const StandInServer& server, const std::string& relative, httplib::Response& res);

}  // namespace standin
