#include "update/update_install.h"

#include "text/utf8.h"
#include "update/executable_paths.h"

namespace pickwise {

std::optional<std::string> install_release(ReleaseClient& client, InstallPlatform& platform, const Release& release,
                                           const ReleaseTrust& trust, std::string_view running_version) {
  const HttpOutcome outcome = client.post(kDownloadService, release_request_body(running_version), kDownloadLimits);
  if (std::holds_alternative<HttpUnreachable>(outcome)) return "serveur injoignable";
  if (std::holds_alternative<HttpInterrupted>(outcome)) return "téléchargement interrompu";
  const auto& response = std::get<HttpResponse>(outcome);
  if (response.status != 200) return "téléchargement refusé (" + std::to_string(response.status) + ")";
  if (!verify_release_with(trust, release, std::span<const std::uint8_t>(response.body))) {
    return "fichier non authentique, mise à jour annulée";
  }

  const auto executable = platform.executable_path();
  if (!executable) return executable.error();
  const auto new_file = new_executable_path(*executable);
  const auto again = platform.executable_path();
  if (!again) return "chemin introuvable";
  const auto old_file = old_executable_path(*again);

  if (Status s = platform.write_file(new_file, response.body); !s) return "écriture impossible : " + s.error();
  platform.delete_file(old_file);
  if (Status s = platform.move_file(*executable, old_file); !s) return "remplacement impossible : " + s.error();
  if (Status s = platform.move_file(new_file, *executable); !s) {
    const std::string failure = "remplacement impossible : " + s.error();
    for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
      if (attempt > 0) platform.pause(kRestorePauseMs);
      if (platform.move_file(old_file, *executable)) return failure;
    }
    // Both builds stay where they are: the message says where, since no program is left
    // under the executable's name.
    return failure + " Le programme n'a pas pu être remis en place : l'ancien est « " + path_utf8(old_file) +
           " », le nouveau « " + path_utf8(new_file) + " ».";
  }
  if (Status s = platform.start_updated(*executable, release.version); !s) {
    return "redémarrage impossible : " + s.error();
  }
  platform.end_process();
  return std::nullopt;
}

void start_update_install(SharedUpdateState& state, const UpdateNotify& notify,
                          const std::function<void(Release)>& start_installer) {
  std::optional<Release> release = state.begin_install();
  if (!release) return;
  if (notify) notify();
  start_installer(std::move(*release));
}

}  // namespace pickwise
