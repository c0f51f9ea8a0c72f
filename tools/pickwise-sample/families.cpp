#include "families.h"

namespace pickwise::sample {
namespace {

Look base(std::initializer_list<double> u, Rgb c1, Rgb c2, Rgb c3, int variant) {
  Look look;
  std::size_t i = 0;
  for (double v : u) look.u[i++] = v;
  for (; i < look.u.size(); ++i) look.u[i] = 0.5;
  look.c1 = c1;
  look.c2 = c2;
  look.c3 = c3;
  look.variant = variant;
  return look;
}

Look with_c1(Look look, Rgb c1) {
  look.c1 = c1;
  return look;
}

Look with_variant(Look look, int variant) {
  look.variant = variant;
  return look;
}

}  // namespace

std::vector<Family> designed_families() {
  std::vector<Family> out;

  const Look potion = base({0.5, 0.6, 0.3}, hue::red, Rgb{170, 210, 240}, material::wood, 0);
  out.push_back({"potions",
                 "potion",
                 "liquid hue",
                 {{"Potion de soin", with_c1(potion, hue::red), "Common"},
                  {"Potion de mana", with_c1(potion, hue::blue), "Common"},
                  {"Potion de vigueur", with_c1(potion, hue::green), "Common"},
                  {"Potion d'endurance", with_c1(potion, hue::yellow), "Common"},
                  {"Potion d'ombre", with_c1(potion, hue::purple), "Uncommon"}}});

  const Look gem = base({0.6, 0.5}, hue::red, material::gold, hue::red, 0);
  out.push_back({"gemmes",
                 "gem",
                 "stone hue",
                 {{"Rubis taillé", with_c1(gem, hue::red), "Uncommon"},
                  {"Saphir taillé", with_c1(gem, hue::blue), "Uncommon"},
                  {"Émeraude taillée", with_c1(gem, hue::green), "Uncommon"},
                  {"Topaze taillée", with_c1(gem, hue::yellow), "Epic"},
                  {"Améthyste taillée", with_c1(gem, hue::purple), "Epic"},
                  {"Diamant taillé", with_c1(gem, Rgb{196, 232, 246}), "Legendary"}}});

  const Look sword = base({0.6, 0.5, 0.2}, material::leather, material::steel, material::iron, 0);
  Look broken = with_variant(sword, 2);
  broken.c2 = Rgb{150, 84, 44};  // rusted
  Look scarlet = with_variant(sword, 1);
  scarlet.c2 = Rgb{206, 60, 60};
  out.push_back({"lames du veilleur",
                 "longsword",
                 "blade colour, and the broken one's shape",
                 {{"Lame du veilleur", sword, "Epic"},
                  {"Lame du veilleur écarlate", scarlet, "Epic"},
                  {"Lame du veilleur brisée", broken, "Epic"},
                  {"Lame du veilleur dorée", with_variant(sword, 3), "Epic"}}});

  const Look shield = base({0.5, 0.5, 0.5, 0.1}, hue::red, material::gold, material::steel, 0);
  Look veteran = with_c1(shield, hue::red);
  veteran.u[3] = 0.5;  // a white chevron instead of the golden star
  veteran.c2 = hue::white;
  out.push_back({"boucliers de la garde",
                 "shield",
                 "field hue, then the emblem",
                 {{"Bouclier de la garde rouge", with_c1(shield, hue::red), "Uncommon"},
                  {"Bouclier de la garde bleue", with_c1(shield, hue::blue), "Uncommon"},
                  {"Bouclier de la garde verte", with_c1(shield, hue::green), "Uncommon"},
                  {"Bouclier de la garde jaune", with_c1(shield, hue::yellow), "Uncommon"},
                  {"Bouclier du capitaine de la garde", veteran, "Uncommon"}}});

  Look key = base({0.6, 0.5}, hue::red, material::gold, hue::red, 0);
  Look jade = with_variant(key, 1);
  jade.c2 = Rgb{60, 170, 100};
  Look mithril = with_variant(key, 2);
  mithril.c2 = Rgb{96, 170, 210};
  out.push_back({"clés",
                 "key",
                 "metal colour and the shape of the bow",
                 {{"Clé de la crypte", key, "Uncommon"},
                  {"Clé de jade", jade, "Uncommon"},
                  {"Clé de la tour", mithril, "Uncommon"}}});

  const Look ring = base({0.6, 0.5, 0.9}, hue::red, material::gold, hue::red, 0);
  out.push_back({"bagues élémentaires",
                 "ring",
                 "stone hue",
                 {{"Bague de feu", with_c1(ring, hue::red), "Epic"},
                  {"Bague de givre", with_c1(ring, hue::cyan), "Epic"},
                  {"Bague de sève", with_c1(ring, hue::green), "Epic"},
                  {"Bague d'ombre", with_c1(ring, hue::violet), "Epic"}}});

  const Look banner = base({0.5, 0.5, 0.5, 0.1}, hue::red, material::dark_wood, hue::white, 0);
  out.push_back({"étendards des maisons",
                 "banner",
                 "cloth hue",
                 {{"Étendard de la maison Valcourt", with_c1(banner, hue::red), "Common"},
                  {"Étendard de la maison Morvan", with_c1(banner, hue::blue), "Common"},
                  {"Étendard de la maison Sylvain", with_c1(banner, hue::green), "Common"},
                  {"Étendard de la maison d'Aubrac", with_c1(banner, hue::yellow), "Common"},
                  {"Étendard de la maison Corbel", with_c1(banner, hue::cyan), "Common"}}});

  const Look mushroom = base({0.5, 0.6, 0.6}, hue::red, material::bone, hue::red, 0);
  out.push_back({"amanites",
                 "mushroom",
                 "cap hue, then the cap's shape",
                 {{"Amanite tue-mouches", with_c1(mushroom, hue::red), "Common"},
                  {"Amanite azurée", with_c1(mushroom, hue::blue), "Common"},
                  {"Amanite verdâtre", with_c1(mushroom, hue::green), "Common"},
                  {"Amanite sanglante", with_variant(with_c1(mushroom, hue::red), 1), "Common"}}});

  const Look bow = base({0.6, 0.5}, material::wood, material::steel, hue::red, 0);
  out.push_back({"arcs",
                 "bow",
                 "limb colour",
                 {{"Arc du chasseur", with_c1(bow, material::wood), "Uncommon"},
                  {"Arc sylvestre", with_c1(bow, hue::green), "Uncommon"},
                  {"Arc des glaces", with_c1(bow, hue::blue), "Uncommon"},
                  {"Arc de corail", with_c1(bow, hue::magenta), "Uncommon"}}});

  const Look chest = base({0.5}, hue::red, material::wood, material::iron, 1);
  out.push_back({"coffres",
                 "chest",
                 "lid colour",
                 {{"Coffre du marchand", with_variant(chest, 0), "Common"},
                  {"Coffre du corsaire", with_c1(chest, hue::purple), "Uncommon"},
                  {"Coffre de l'amirauté", with_c1(chest, hue::blue), "Uncommon"},
                  {"Coffre du druide", with_c1(chest, hue::green), "Uncommon"}}});
  return out;
}

}  // namespace pickwise::sample
