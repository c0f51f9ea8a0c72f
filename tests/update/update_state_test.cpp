#include "update/update_state.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

Release release(std::string version) { return Release{std::move(version), std::string(64, 'a'), 42, "", "c2ln"}; }

TEST(UpdateState, StatusTextPerState) {
  struct Case {
    UpdateState state;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {UpdateIdle{}, std::nullopt},
      {UpdateAvailable{release("1.0.2")}, "Mise à jour 1.0.2 disponible (clic droit sur l'icône)"},
      {UpdateInstalling{"1.0.2"}, "Installation de la mise à jour 1.0.2…"},
      {UpdateFailed{"signature invalide"}, "Mise à jour échouée : signature invalide"},
  };
  for (const auto& c : cases) EXPECT_EQ(update_status_text(c.state), c.text);
}

TEST(UpdateState, AvailableVersionOnlyWhileAvailable) {
  SharedUpdateState shared;
  EXPECT_EQ(available_update_version(shared), std::nullopt);
  EXPECT_EQ(update_state_snapshot(shared), UpdateState(UpdateIdle{}));
  set_update_state(shared, UpdateAvailable{release("1.0.3")}, nullptr);
  EXPECT_EQ(available_update_version(shared), "1.0.3");
  set_update_state(shared, UpdateInstalling{"1.0.3"}, nullptr);
  EXPECT_EQ(available_update_version(shared), std::nullopt);
  EXPECT_EQ(update_status_text(shared), "Installation de la mise à jour 1.0.3…");
}

TEST(UpdateState, NotifiesAfterReleasingTheLock) {
  SharedUpdateState shared;
  std::optional<std::string> seen;
  int calls = 0;
  // The overlay's callback reads the state again; a notify under the lock would deadlock.
  set_update_state(shared, UpdateFailed{"réseau"}, [&] {
    ++calls;
    seen = update_status_text(shared);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, "Mise à jour échouée : réseau");
}

}  // namespace
}  // namespace pickwise
