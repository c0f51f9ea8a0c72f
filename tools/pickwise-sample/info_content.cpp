/*
 * Builds a JSON document of French game-guide pages from a catalog, together with the list of
 * icons those pages refer to. build_info_content runs one add_ function per section; each appends
 * its pages to the shared sections array and adds their number to the page count. One Rng and one
 * IconBook pass through the functions, so the order of the calls affects both the random texts and
 * which drawing a shared icon gets. Many choices depend on the page number modulo a small value,
 * which spreads the variants of blocks and icon fields evenly and predictably.
 */
#include "info_content.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "french_names.h"

namespace pickwise::sample {
namespace {

using Json = nlohmann::ordered_json;

// A block is an object with its kind in "k" and its text in "t". The ordered JSON type writes keys
// in the order of insertion, so the order used here is the order in the output.
Json block(std::string_view kind, std::string text) { return Json{{"k", kind}, {"t", std::move(text)}}; }

// The image is an icon name, normally the return value of IconBook::use. A null image cannot pass
// through this string parameter; add_creatures sets it on the finished block instead.
Json block(std::string_view kind, std::string text, std::string img) {
  return Json{{"k", kind}, {"t", std::move(text)}, {"img", std::move(img)}};
}

// The array's length is deduced, so a list can grow without a change here, though a new length
// alters what the same seed picks. The result refers to the array element and is not a copy.
template <class T, std::size_t N>
const T& pick(Rng& rng, const T (&items)[N]) {
  return items[rng.below(N)];
}

// Collects the icons the pages name, each drawn once.
class IconBook {
 public:
  // The icon's name; the first request fixes its drawing.
  std::string use(const std::string& name, std::string_view kind, Rgb c1, Rgb c2, Rgb c3, int variant = 0,
                  int px_per_unit = 64) {
    // Only the first request for a name records an icon; later colours, variant and size are
    // ignored. Two potions of different colours that both ask for "objet-potion" therefore share
    // the picture of whichever came first.
    if (!names_.count(name)) {
      names_.insert(name);
      InfoIcon icon;
      icon.name = name;
      icon.kind = &kind_named(kind);
      // A constant fills u, so recording an icon uses no random numbers and leaves the texts that
      // follow unchanged.
      icon.look.u.fill(0.5);
      icon.look.c1 = c1;
      icon.look.c2 = c2;
      icon.look.c3 = c3;
      icon.look.variant = variant;
      icon.px_per_unit = px_per_unit;
      icons_.push_back(std::move(icon));
    }
    return name;
  }
  // Empties the icon list but keeps the set of names, so a later use() of a known name would
  // record nothing. Call it once, after the last page is built.
  std::vector<InfoIcon> take() { return std::move(icons_); }

 private:
  std::set<std::string> names_;
  std::vector<InfoIcon> icons_;
};

// Thousands separated by a space, the French way: 1 250.
std::string french_number(int v) {
  // A space goes in wherever the number of digits still to come is a multiple of three: in 1250
  // that happens at i = 1, with three left. The value should not be negative, since the minus sign
  // would be counted as a digit.
  const std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

// Maps the catalog's English type to a plural French heading. A type that is not in the Text state
// or not in the table falls under "Divers", so every item gets a group. Two types, Collectible and
// Trinket, share one group.
std::string_view type_group(const OptionalText& type) {
  static const std::map<std::string_view, std::string_view> groups = {
      {"Weapon", "Armes"},       {"Armor", "Armures"},     {"Consumable", "Consommables"}, {"Food", "Nourriture"},
      {"Material", "Matériaux"}, {"Jewelry", "Bijoux"},    {"Document", "Documents"},      {"Tool", "Outils"},
      {"Key", "Clés"},           {"Currency", "Monnaies"}, {"Collectible", "Curiosités"},  {"Trinket", "Curiosités"},
  };
  if (type.state != OptionalText::State::Text) return "Divers";
  const auto it = groups.find(type.text);
  return it == groups.end() ? "Divers" : it->second;
}

// Gives the wording for a single item from its group heading, such as "Arme" for "Armes". It has
// to be keyed by the results of type_group; a new group without an entry here is shown under its
// heading unchanged.
std::string_view type_label(std::string_view group) {
  static const std::map<std::string_view, std::string_view> labels = {
      {"Armes", "Arme"},
      {"Armures", "Armure"},
      {"Consommables", "Consommable"},
      {"Nourriture", "Nourriture"},
      {"Matériaux", "Matériau"},
      {"Bijoux", "Bijou"},
      {"Documents", "Document"},
      {"Outils", "Outil"},
      {"Clés", "Clé"},
      {"Monnaies", "Monnaie"},
      {"Curiosités", "Objet de collection"},
      {"Divers", "Divers"},
  };
  const auto it = labels.find(group);
  return it == labels.end() ? group : it->second;
}

constexpr const char* kPlaces[] = {"Port-Brume", "les Monts d'Argent",      "la forêt de Sylve",
                                   "Vasefonde",  "la citadelle d'Âpremont", "les Grottes chantantes",
                                   "Brumeval",   "l'Abbaye des Trois Tours"};
// Complete sentences, used as they are for the one line under "Obtention" that each object page
// has.
constexpr const char* kSources[] = {
    "Se trouve dans les coffres des ruines englouties.",
    "Vendu par Maëlle, la marchande ambulante, les jours de marché.",
    "Butin rare des gobelins des Grottes chantantes.",
    "Récompense de la quête « Le serment brisé ».",
    "Fabriqué à la forge de Brumeval avec trois lingots et une gemme.",
    "Pêché au large de Port-Brume, par temps calme.",
    "Ramassé au pied des falaises, après une tempête.",
    "Offert par l'ermite en échange d'un service rendu.",
};
// Drawn at random for objects, places and quests, so a sentence must suit all of them. add_guides
// also uses index 2 directly on its page about gold, so the sentence about resale has to stay in
// third position.
constexpr const char* kDescriptions[] = {
    "Un objet que les anciens du village disent porteur de chance ; personne ne sait d'où il vient vraiment.",
    "Sa surface est couverte d'inscriptions effacées par le temps. Les érudits d'Âpremont en paieraient cher.",
    "Très recherché par les collectionneurs, il se revend bien au bazar de Port-Brume.",
    "On raconte qu'il a appartenu à un chevalier de la garde, tombé lors du siège de la citadelle.",
    "Léger et solide, il accompagne volontiers les voyageurs sur les routes du Nord.",
    "Son éclat change selon l'heure : bleuté à l'aube, doré au crépuscule.",
    "Les marins l'emportent pour conjurer les tempêtes ; les plus superstitieux en gardent deux.",
    "Un souvenir modeste, mais la collection de l'ermite ne serait pas complète sans lui.",
};

// Takes every 19th catalog item, starting with the first. The counter n runs over the sorted list,
// so a page's variant depends on its place after grouping and not on its catalog index.
void add_objects(Json& sections, const CatalogPlan& catalog, IconBook& icons, Rng& rng, int& pages) {
  // One page per chosen catalog item, grouped by type, with the kind's icon.
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < catalog.items.size(); i += 19) chosen.push_back(i);
  // Sorts indices because the catalog is read-only here. The stable sort brings the pages of a
  // group together and keeps catalog order within it. Groups follow the byte order of their
  // headings, so "Armes" comes before "Armures".
  std::stable_sort(chosen.begin(), chosen.end(), [&](std::size_t a, std::size_t b) {
    return type_group(catalog.items[a].type) < type_group(catalog.items[b].type);
  });
  // An explicit array, because a default Json is null and a section without pages would then be
  // written as null and not as an empty list.
  Json list = Json::array();
  int n = 0;
  for (std::size_t i : chosen) {
    const PlannedItem& item = catalog.items[i];
    const std::string_view group = type_group(item.type);
    const Kind& kind = *item.kind;
    // Kinds that are two cells wide or high are drawn with half the pixels per unit, which keeps
    // their larger pictures from growing with the cell count.
    const int ppu = kind.cells_w == 2 || kind.cells_h == 2 ? 32 : 64;
    Json blocks = Json::array();
    blocks.push_back(block("h", item.name));
    blocks.push_back(block("kv", "Type: " + std::string(type_label(group))));
    if (item.rarity.state == OptionalText::State::Text) {
      const std::string_view fr = french_rarity(item.rarity.text);
      // Every third page carries the rarity in a plain paragraph and the others in a "kv" block,
      // so both forms occur. An item whose rarity is not in the Text state gets no such line,
      // while a rarity without a translation reads "Inconnue".
      blocks.push_back(block(n % 3 == 0 ? "p" : "kv", "Rareté: " + std::string(fr.empty() ? "Inconnue" : fr)));
    }
    blocks.push_back(block("p", pick(rng, kDescriptions)));
    blocks.push_back(block("s", "Obtention"));
    blocks.push_back(block("li", pick(rng, kSources)));
    // The place is drawn only on these pages. Changing the condition changes the number of draws,
    // and with it the random texts of the following pages and sections.
    if (n % 4 == 1) blocks.push_back(block("li", std::string("Parfois offert à ") + pick(rng, kPlaces) + "."));
    if (n % 5 == 2) blocks.push_back(block("kv", "Valeur: " + std::to_string(item.value) + " pièces d'or"));
    Json page{{"title", item.name}, {"group", group}};
    // Covers three forms of the icon field in each run of seven pages: null at remainder 3, no key
    // at remainder 5, and a name at the other five.
    if (n % 7 == 3) {
      page["icon"] = nullptr;
    } else if (n % 7 != 5) {
      // The name depends on the kind alone, so items of one kind share a picture, drawn with the
      // look of the first of them to ask. Creature drops and crafting ingredients use the same
      // names and reuse these pictures.
      page["icon"] = icons.use("objet-" + std::string(kind.key), kind.key, item.look.c1, item.look.c2, item.look.c3,
                               item.look.variant, ppu);
    }
    page["blocks"] = std::move(blocks);
    list.push_back(std::move(page));
    ++n;
  }
  pages += n;
  sections.push_back(Json{{"title", "Objets"}, {"pages", std::move(list)}});
}

// The region must point at a string, possibly an empty one, because its first character is read
// without a null check. An empty region leaves out both the "Région" line and the page's group.
struct PlaceSpec {
  const char* region;
  const char* name;
  const char* icon_kind;
  Rgb colour;
};

void add_places(Json& sections, IconBook& icons, Rng& rng, int& pages) {
  // Pages come out in table order, so entries of one region are kept next to each other. The
  // position also decides the variants below, so a row inserted in the middle changes the pages
  // after it.
  static const PlaceSpec places[] = {
      {"Côte de Brume", "Port-Brume", "banner", hue::blue},
      {"Côte de Brume", "Phare des Naufragés", "lantern", Rgb{250, 210, 60}},
      {"Côte de Brume", "Crique aux Perles", "shell", hue::magenta},
      {"Côte de Brume", "Épave du Léviathan", "map", hue::teal},
      {"Côte de Brume", "Falaises grises", "ore", hue::cyan},
      {"Monts d'Argent", "Citadelle d'Âpremont", "banner", hue::red},
      {"Monts d'Argent", "Mine des Nains", "hammer", hue::orange},
      {"Monts d'Argent", "Col du Loup blanc", "fang", hue::white},
      {"Monts d'Argent", "Forge céleste", "ingot", material::gold},
      {"Monts d'Argent", "Glacier d'Ysolde", "crystal", hue::cyan},
      {"Forêt de Sylve", "Clairière des Fées", "flower", hue::magenta},
      {"Forêt de Sylve", "Arbre-Cœur", "herb", hue::green},
      {"Forêt de Sylve", "Ruines de l'Ermite", "rune", hue::lime},
      {"Forêt de Sylve", "Cercle de pierres", "rune", hue::violet},
      {"Marais de Vasefonde", "Hutte de la sorcière", "cauldron", hue::lime},
      {"Marais de Vasefonde", "Îlot des Noyés", "skull", hue::teal},
      {"Marais de Vasefonde", "Tourbière aux lanternes", "candle", hue::yellow},
      {"", "Carrefour des Marchands", "pouch", hue::orange},
      {"", "Arène de Brumeval", "trophy", hue::red},
      {"", "Bibliothèque d'Âpremont", "book", hue::blue},
  };
  static const char* const features[] = {
      "Un forgeron y répare l'équipement pour quelques pièces.",
      "Point de voyage rapide au centre du lieu.",
      "Coffres cachés derrière la cascade.",
      "Les gardes ferment les portes à la nuit tombée.",
      "Un marchand y vend des cartes et des torches.",
      "Les ruines abritent des squelettes la nuit.",
  };
  Json list = Json::array();
  int n = 0;
  for (const PlaceSpec& p : places) {
    Json blocks = Json::array();
    blocks.push_back(block("h", p.name));
    if (*p.region) blocks.push_back(block("kv", std::string("Région: ") + p.region));
    // The draw is 0 to 39, so the lower level is 5 to 44 and the range shown runs from "5–11" to
    // "44–50".
    const int level = 5 + static_cast<int>(rng.below(40));
    blocks.push_back(block("kv", "Niveau conseillé: " + std::to_string(level) + "–" + std::to_string(level + 6)));
    blocks.push_back(block(
        "p", std::string(p.name) + " est un lieu que les voyageurs évitent rarement : " + pick(rng, kDescriptions)));
    blocks.push_back(block("s", "À voir"));
    // Two, three or four features, starting at the page's own number and wrapping around the six.
    // Page 5 gets four of them: 5, 0, 1 and 2. As four is less than six, a page never repeats one.
    for (int i = 0; i < 2 + n % 3; ++i) blocks.push_back(block("li", features[(n + i) % 6]));
    // Every fourth place gets a block of kind "carte", and its square follows the page number: 10
    // for the first place, 14 for the fifth.
    if (n % 4 == 0) blocks.push_back(block("carte", "Voir la carte du monde, case " + std::to_string(10 + n)));
    Json page{{"title", p.name}};
    if (*p.region) page["group"] = p.region;
    // Every third place has no icon key. The slug keeps icon names in ASCII: "Épave du Léviathan"
    // becomes "lieu-epave-du-leviathan".
    if (n % 3 != 2) {
      page["icon"] = icons.use("lieu-" + slugify(p.name), p.icon_kind, p.colour, material::steel, hue::yellow, n % 2);
    }
    page["blocks"] = std::move(blocks);
    list.push_back(std::move(page));
    ++n;
  }
  pages += n;
  sections.push_back(Json{{"title", "Lieux"}, {"pages", std::move(list)}});
}

// The creatures are fixed, while hit points, weakness and place are random and the loot is
// computed from the page number. The catalog must not be empty, because its size is the divisor
// for the loot index.
void add_creatures(Json& sections, const CatalogPlan& catalog, IconBook& icons, Rng& rng, int& pages) {
  static const struct {
    const char* group;
    const char* name;
    const char* kind;
    Rgb colour;
  } creatures[] = {
      {"Bêtes", "Loup des neiges", "fang", hue::white},
      {"Bêtes", "Sanglier des marais", "fang", hue::orange},
      {"Bêtes", "Ours des cavernes", "fang", material::wood},
      {"Bêtes", "Aigle royal", "feather", hue::yellow},
      {"Bêtes", "Grand brochet", "fish", hue::green},
      {"Bêtes", "Crabe géant", "shell", hue::red},
      {"Morts-vivants", "Squelette errant", "skull", hue::white},
      {"Morts-vivants", "Chevalier déchu", "skull", hue::violet},
      {"Morts-vivants", "Spectre du phare", "orb", hue::cyan},
      {"Morts-vivants", "Nécromancien", "skull", hue::green},
      {"Élémentaires", "Élémentaire de feu", "crystal", hue::red},
      {"Élémentaires", "Élémentaire de givre", "crystal", hue::cyan},
      {"Élémentaires", "Golem de pierre", "ore", hue::orange},
      {"Élémentaires", "Feu follet", "orb", hue::lime},
      {"Dragons", "Dragonnet émeraude", "egg", hue::green},
      {"Dragons", "Wyverne des falaises", "egg", hue::red},
      {"Dragons", "Vieux dragon d'ébène", "egg", hue::black},
      {"Dragons", "Hydre de Vasefonde", "egg", hue::teal},
  };
  static const char* const weaknesses[] = {"Feu", "Glace", "Foudre", "Lumière", "Poison", "Aucune"};
  Json list = Json::array();
  int n = 0;
  for (const auto& c : creatures) {
    Json blocks = Json::array();
    blocks.push_back(block("h", c.name));
    // Gives 200 to 6050 in steps of 150. A draw of 7 gives 1250, which is shown as "1 250".
    const int hp = 200 + static_cast<int>(rng.below(40)) * 150;
    blocks.push_back(block("kv", "Points de vie: " + french_number(hp)));
    blocks.push_back(block("kv", std::string("Faiblesse: ") + pick(rng, weaknesses)));
    if (n % 5 == 4) blocks.push_back(block("kv", "Rareté: Légendaire"));
    blocks.push_back(block("p", std::string("On le rencontre surtout près de ") + pick(rng, kPlaces) +
                                    ". Prudence : il attaque souvent en groupe."));
    blocks.push_back(block("s", "Butin"));
    for (int i = 0; i < 2; ++i) {
      // Steps through the catalog by 37 per creature and 11 per drop, wrapping at the end.
      // Creature 3 gets positions 111 and 122 before the wrap. No random number is used, so the
      // loot depends only on the catalog and the table order.
      const PlannedItem& drop =
          catalog.items[(static_cast<std::size_t>(n) * 37 + static_cast<std::size_t>(i) * 11) % catalog.items.size()];
      const Kind& kind = *drop.kind;
      const int ppu = kind.cells_w == 2 || kind.cells_h == 2 ? 32 : 64;
      // Spreads three forms of a loot line: with an icon name, with a null image, and without the
      // key. Creature 0 shows the first two, creature 1 only the third.
      if (i == 0 && n % 2 == 0) {
        blocks.push_back(block("li", drop.name,
                               icons.use("objet-" + std::string(kind.key), kind.key, drop.look.c1, drop.look.c2,
                                         drop.look.c3, drop.look.variant, ppu)));
      } else if (i == 1 && n % 3 == 0) {
        Json b = block("li", drop.name);
        // Indexing with a new key adds it at the end, so "img" follows "k" and "t" just as in
        // blocks that name an icon.
        b["img"] = nullptr;
        blocks.push_back(std::move(b));
      } else {
        blocks.push_back(block("li", drop.name));
      }
    }
    Json page{{"title", c.name}, {"group", c.group}};
    // Every fourth creature goes without an icon key. Names start with "creature-", which keeps
    // them apart from the icons of places and objects in the shared IconBook.
    if (n % 4 != 3)
      page["icon"] = icons.use("creature-" + slugify(c.name), c.kind, c.colour, material::bone, hue::red, 0);
    page["blocks"] = std::move(blocks);
    list.push_back(std::move(page));
    ++n;
  }
  pages += n;
  sections.push_back(Json{{"title", "Créatures"}, {"pages", std::move(list)}});
}

// These pages are fixed text and take no Rng, so editing them leaves the random choices in the
// other sections as they are.
void add_guides(Json& sections, IconBook& icons, int& pages) {
  Json list = Json::array();
  // Pages made here carry only a title and blocks, without group or icon keys. They are appended
  // in the order of the calls, which is the order in which they are listed.
  auto page = [&](const char* title, Json blocks) {
    list.push_back(Json{{"title", title}, {"blocks", std::move(blocks)}});
  };
  page("Premiers pas",
       Json::array({block("h", "Bienvenue à Kel Dar"),
                    block("p",
                          "Ce guide réunit l'essentiel pour bien commencer : créer son personnage, choisir une "
                          "classe, trouver les premiers marchands et ne pas mourir bêtement dans les marais."),
                    block("s", "Les commandes"), block("li", "Clic gauche : se déplacer ou attaquer."),
                    block("li", "Clic droit : utiliser l'objet sélectionné."),
                    block("li", "I : ouvrir l'inventaire ; C : la fiche du personnage."),
                    block("astuce", "Astuce : maintenez Maj pour comparer deux objets."),
                    block("p", "Une fois ces bases acquises, rejoignez Port-Brume : la ville a tout ce qu'il faut.")}));
  // The five gems differ only in their first colour, and each has its own "rarete-" name, since a
  // shared name would keep just the first colour. Braced lists are evaluated from left to right,
  // so the icons are recorded in the order shown.
  page(
      "Gérer son inventaire",
      Json::array(
          {block("h", "Inventaire et coffres"),
           block("p",
                 "L'inventaire est une grille : un objet occupe une, deux ou quatre cases. Les armes "
                 "longues prennent deux cases en hauteur, les arcs deux en largeur."),
           block("kv", "Taille du sac: 10 × 6 cases"), block("kv", "Taille d'un coffre: 12 × 8 cases"),
           block("s", "Couleurs de rareté"),
           block("li", "Gris : commun.",
                 icons.use("rarete-commun", "gem", Rgb{150, 150, 150}, material::steel, hue::white)),
           block("li", "Vert : peu commun.",
                 icons.use("rarete-peu-commun", "gem", hue::green, material::steel, hue::white)),
           block("li", "Violet : épique.", icons.use("rarete-epique", "gem", hue::purple, material::steel, hue::white)),
           block("li", "Or : légendaire.",
                 icons.use("rarete-legendaire", "gem", material::gold, material::steel, hue::white)),
           block("li", "Rouge : exotique.", icons.use("rarete-exotique", "gem", hue::red, material::steel, hue::white)),
           block("note", "Les objets sans rareté affichent une bande grise.")}));
  page("Les collections",
       Json::array({block("h", "Compléter une collection"),
                    block("p",
                          "Chaque collection demande une liste d'objets précis. Déposez-les dans le "
                          "collectionneur de Brumeval pour obtenir la récompense du palier."),
                    block("s", "Les paliers"), block("li", "Basique : les plus faciles, idéales pour débuter."),
                    block("li", "Additionnelle : des objets courants, mais nombreux."),
                    block("li", "Spéciale : demandent d'explorer les donjons."),
                    block("li", "Unique : une seule fois par personnage."),
                    block("p", "Un même objet peut compter pour plusieurs collections : gardez les doublons !")}));
  page("Farmer l'or",
       Json::array({block("h", "Gagner de l'or rapidement"), block("p", kDescriptions[2]),
                    block("li", "Revendre les matériaux au bazar plutôt qu'au forgeron."),
                    block("li", "Ouvrir les coffres des ruines chaque semaine."),
                    block("kv", "Gain moyen: 1 200 pièces par heure"),
                    block("citation", "« L'or n'a pas d'odeur, mais les marais si. » — un marchand de Vasefonde")}));
  page("Artisanat : bien débuter",
       Json::array({block("h", "Les ateliers"),
                    block("p",
                          "Trois ateliers existent : la forge, l'alchimie et la cuisine. Chacun progresse "
                          "séparément ; un niveau d'atelier débloque de nouvelles recettes."),
                    block("s", "Conseils"), block("li", "Commencez par la cuisine : les ingrédients sont partout."),
                    block("li", "La forge demande des lingots ; fondez d'abord le minerai.")}));
  page("Questions fréquentes",
       Json::array({block("h", "Questions fréquentes"), block("s", "Mon objet a disparu ?"),
                    block("p",
                          "Les objets de quête disparaissent à la fin de la quête. Les autres restent au "
                          "coffre de la banque pendant trente jours."),
                    block("s", "Puis-je échanger un objet unique ?"),
                    block("p", "Non : les objets uniques sont liés au personnage qui les ramasse."),
                    block("", "Bloc sans type : affiché comme un paragraphe.")}));
  // Written out in full because this page also has group and icon keys, which the lambda above
  // does not produce.
  Json last{
      {"title", "Raccourcis clavier"},
      {"group", ""},
      {"icon", nullptr},
      {"blocks", Json::array({block("h", "Raccourcis"), block("kv", "Inventaire: I"), block("kv", "Carte: M"),
                              block("kv", "Journal de quêtes: J"), block("kv", "Capture d'écran: Impr. écran")})}};
  list.push_back(std::move(last));
  // No counter is kept in this function, so the total comes from the list and has to be read
  // before the list is moved into the section.
  pages += static_cast<int>(list.size());
  sections.push_back(Json{{"title", "Guides"}, {"pages", std::move(list)}});
}

// Title, giver and act come from the table, and the reward and steps follow from the quest's
// position; only the closing description is random. As with loot, an empty catalog would make the
// reward index divide by zero.
void add_quests(Json& sections, const CatalogPlan& catalog, IconBook& icons, Rng& rng, int& pages) {
  static const struct {
    const char* act;
    const char* title;
    const char* giver;
  } quests[] = {
      {"Acte I", "Le serment brisé", "Capitaine Maël"},
      {"Acte I", "Des rats dans la cale", "Maëlle la marchande"},
      {"Acte I", "La lanterne du phare", "Le gardien Yvon"},
      {"Acte I", "Premières armes", "Le forgeron Béranger"},
      {"Acte I", "Herbes pour l'ermite", "L'ermite"},
      {"Acte II", "La mine oubliée", "Thrain le nain"},
      {"Acte II", "Le loup blanc", "La chasseuse Aëlys"},
      {"Acte II", "Lettres d'Âpremont", "Sire Gaspard"},
      {"Acte II", "Le chaudron de la sorcière", "Mère Ondine"},
      {"Acte II", "Sous la cascade", "Le pêcheur Loïc"},
      {"Acte III", "L'œil du dragon", "L'oracle"},
      {"Acte III", "Le trône d'ébène", "La reine Ysolde"},
      {"Acte III", "Les sept héritiers", "Le notaire Fulbert"},
      {"Acte III", "Dernier serment", "Capitaine Maël"},
      {"Quêtes annexes", "La pêche miraculeuse", "Le pêcheur Loïc"},
      {"Quêtes annexes", "Un coffre bien gardé", "Le notaire Fulbert"},
      {"Quêtes annexes", "La fête des lanternes", "Maëlle la marchande"},
  };
  // "{}" marks where the quest giver's name goes. The replacement below handles one marker per
  // step.
  static const char* const steps[] = {
      "Parler à {} à Port-Brume.",        "Rapporter cinq peaux de loup.", "Explorer les ruines au nord du col.",
      "Vaincre le gardien de la crypte.", "Remettre l'objet à {}.",        "Allumer les trois braseros dans l'ordre.",
  };
  static const char* const rarities[] = {"Commun", "Peu commun", "Épique", "Légendaire", "Exotique"};
  Json list = Json::array();
  int n = 0;
  for (const auto& q : quests) {
    // Starts at position 7 and moves on by 53 per quest, wrapping at the catalog's size: 7, 60,
    // 113 and so on before the wrap.
    const PlannedItem& reward = catalog.items[(static_cast<std::size_t>(n) * 53 + 7) % catalog.items.size()];
    Json blocks = Json::array();
    blocks.push_back(block("h", q.title));
    blocks.push_back(block("kv", std::string("Donneur: ") + q.giver));
    // The pages that name a rarity cover the edge cases of the "Rareté:" prefix.
    switch (n) {
      // Extra spaces around the value. The case numbers are positions in the quest table, so
      // inserting a quest above one of them moves the special line to a different quest.
      case 2:
        blocks.push_back(block("kv", "Rareté:   Épique "));
        break;
      // A label with no value after it.
      case 5:
        blocks.push_back(block("kv", "Rareté:"));
        break;
      // A space before the colon, as French typography has it, so the text does not start with the
      // exact prefix "Rareté:".
      case 7:
        blocks.push_back(block("kv", "Rareté : Commun"));
        break;
      // The same word that add_objects prints for a rarity without a translation, and not one of
      // the five names in the table above.
      case 9:
        blocks.push_back(block("kv", "Rareté: Inconnue"));
        break;
      // Two rarity lines with different values on one page, so their order matters to whoever
      // reads them.
      case 11:
        blocks.push_back(block("kv", "Rareté: Exotique"));
        blocks.push_back(block("kv", "Rareté: Commun"));
        break;
      default:
        // The remaining multiples of three step through the list: quests 0, 3, 6, 12 and 15 get
        // indices 0, 1, 2, 4 and 0. Quest 9 would have had index 3 but is handled by its own case.
        // Other quests get no rarity line.
        if (n % 3 == 0) blocks.push_back(block("kv", std::string("Rareté: ") + rarities[(n / 3) % 5]));
        break;
    }
    blocks.push_back(block("kv", "Récompense: " + reward.name));
    blocks.push_back(block("s", "Étapes"));
    for (int i = 0; i < 3; ++i) {
      // Steps advance by two, so a quest uses entries of one parity, each once: quest 0 takes 0, 2
      // and 4, quest 1 takes 1, 3 and 5. The markers stand in entries 0 and 4, so only
      // even-numbered quests name their giver in the steps. The string is a copy, which leaves the
      // table intact when the marker is replaced.
      std::string step = steps[(n + i * 2) % 6];
      const auto at = step.find("{}");
      if (at != std::string::npos) step.replace(at, 2, q.giver);
      blocks.push_back(block("li", std::to_string(i + 1) + ". " + step));
    }
    blocks.push_back(block("p", pick(rng, kDescriptions)));
    Json page{{"title", q.title}, {"group", q.act}};
    // The quests that have an icon all ask for the same name, so they add a single scroll to the
    // icon list.
    if (n % 5 == 0) page["icon"] = icons.use("quete-parchemin", "scroll", hue::red, material::paper, hue::red, 1);
    page["blocks"] = std::move(blocks);
    list.push_back(std::move(page));
    ++n;
  }
  pages += n;
  sections.push_back(Json{{"title", "Quêtes"}, {"pages", std::move(list)}});
}

// Uses no random numbers: fifteen recipes, five per workshop, follow from the loop counters and
// the catalog, which must not be empty. n counts across all workshops, while r starts again in
// each.
void add_crafting(Json& sections, const CatalogPlan& catalog, IconBook& icons, int& pages) {
  static const char* const workshops[] = {"Forge", "Alchimie", "Cuisine"};
  static const char* const result_rarities[] = {"Commun", "Peu commun", "Épique", "Légendaire", "Exotique"};
  Json list = Json::array();
  int n = 0;
  for (int w = 0; w < 3; ++w) {
    for (int r = 0; r < 5; ++r, ++n) {
      // The step of 97 and the offset of 31 keep results on a different track from the
      // ingredients, which use 41, 13 and 3 below. Both wrap at the catalog's size.
      const PlannedItem& result = catalog.items[(static_cast<std::size_t>(n) * 97 + 31) % catalog.items.size()];
      Json blocks = Json::array();
      blocks.push_back(block("h", "Recette : " + result.name));
      blocks.push_back(block("kv", std::string("Atelier: ") + workshops[w]));
      // Each workshop goes through all five rarities and starts one later than the previous one.
      // For w = 1 and r = 2, n is 7 and the index is 8 % 5 = 3, "Légendaire". The value is
      // independent of the catalog item's own rarity. Odd recipes use a "kv" block, even ones a
      // paragraph.
      blocks.push_back(block(r % 2 ? "kv" : "p", std::string("Rareté: ") + result_rarities[(n + w) % 5]));
      blocks.push_back(block("s", "Ingrédients"));
      // Gives 2, 3, 4, 2 and 3 ingredients for the five recipes of a workshop.
      for (int i = 0; i < 2 + r % 3; ++i) {
        const PlannedItem& ing =
            catalog.items[(static_cast<std::size_t>(n) * 41 + static_cast<std::size_t>(i) * 13 + 3) %
                          catalog.items.size()];
        const Kind& kind = *ing.kind;
        const int ppu = kind.cells_w == 2 || kind.cells_h == 2 ? 32 : 64;
        // The quantity stays between 1 and 4. The fourth ingredient of recipe r = 2 has i = 3, so
        // it gets 1 + 5 % 4 = 2.
        const std::string text = std::to_string(1 + (i + r) % 4) + " × " + ing.name;
        // Icons alternate along the ingredient list, and the recipe number decides whether the
        // first line has one. Even recipes start with an icon, odd ones without.
        if ((i + n) % 2 == 0) {
          blocks.push_back(block("kv", "Ingrédient: " + text,
                                 icons.use("objet-" + std::string(kind.key), kind.key, ing.look.c1, ing.look.c2,
                                           ing.look.c3, ing.look.variant, ppu)));
        } else {
          blocks.push_back(block("kv", "Ingrédient: " + text));
        }
      }
      blocks.push_back(block("p", "Temps de fabrication : " + std::to_string(5 + n * 3) + " secondes."));
      Json page{{"title", result.name}, {"group", workshops[w]}};
      // One icon per workshop, so the fifteen pages add three pictures. The name and the kind are
      // chosen by separate conditions on w, which have to be kept in step when a workshop is
      // added.
      page["icon"] = icons.use(std::string("atelier-") + (w == 0   ? "forge"
                                                          : w == 1 ? "alchimie"
                                                                   : "cuisine"),
                               w == 0   ? "hammer"
                               : w == 1 ? "potion"
                                        : "bread",
                               hue::orange, material::steel, material::wood, w == 1 ? 2 : 0);
      page["blocks"] = std::move(blocks);
      list.push_back(std::move(page));
    }
  }
  pages += n;
  sections.push_back(Json{{"title", "Artisanat"}, {"pages", std::move(list)}});
}

}  // namespace

// The same catalog and seed give the same document, because all random choices come from this one
// Rng. Moving a call changes the draws of the sections after it. Objects come first, so their
// looks are the ones recorded for the "objet-" icons that creatures and recipes reuse.
InfoContent build_info_content(const CatalogPlan& catalog, std::uint64_t seed) {
  Rng rng(mix_seed(seed, 60));
  IconBook icons;
  InfoContent out;
  Json sections = Json::array();
  add_objects(sections, catalog, icons, rng, out.pages);
  add_places(sections, icons, rng, out.pages);
  add_creatures(sections, catalog, icons, rng, out.pages);
  add_guides(sections, icons, out.pages);
  add_quests(sections, catalog, icons, rng, out.pages);
  add_crafting(sections, catalog, icons, out.pages);
  // A section with no pages at all; the explicit array makes it appear as an empty list in the
  // output.
  sections.push_back(Json{{"title", "Événements"}, {"pages", Json::array()}});
  // Must be read before the next statement moves sections into the root, after which the array no
  // longer holds them.
  out.sections = static_cast<int>(sections.size());
  // The time is a constant and not the clock, so two runs with the same input give identical text.
  Json root{{"sections", std::move(sections)}, {"fetched", "2024-11-03T18:42:07Z"}};
  // Indents by one space per level and writes accented letters as they are. With its default
  // settings dump throws on invalid UTF-8, so the catalog's item names have to be valid.
  out.json = root.dump(1) + "\n";
  // Taken last, once all sections have registered their icons.
  out.icons = icons.take();
  return out;
}

}  // namespace pickwise::sample
