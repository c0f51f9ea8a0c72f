/*
 * Makes French item names, reduces names to ASCII slugs and translates rarity words. item_name
 * looks up the nouns of a kind, draws one and extends it from the adjective and complement lists
 * below; slugify and french_rarity draw nothing and give the same result for the same text. The
 * word tables are constant, so the Rng passed by the caller is the only state that changes. Words
 * are chosen by index, so adding, removing or moving an entry can change the names that a given
 * seed produces.
 */
#include "french_names.h"

#include <cstring>
#include <vector>

namespace pickwise::sample {
namespace {

// The gender is stored because item_name needs it to choose between an adjective's two forms. For
// a phrase it is the gender of the head word: "Tête de mort" is feminine, and the adjective goes
// after the whole phrase.
struct Noun {
  const char* text;
  bool feminine;
};

// The noun list must not be empty, since item_name uses its size as the bound of a random index.
struct KindNouns {
  std::string_view kind;
  std::vector<Noun> nouns;
};

// Built on the first call and shared from then on, so references into it stay valid between calls.
// A noun may stand under several kinds, as "Baguette" does under bread and wand, because a lookup
// reads the list of one kind alone.
const std::vector<KindNouns>& noun_table() {
  static const std::vector<KindNouns> table = {
      {"potion", {{"Potion", true}, {"Élixir", false}, {"Philtre", false}, {"Fiole", true}, {"Tonique", false}}},
      {"gem", {{"Gemme", true}, {"Joyau", false}, {"Pierre", true}, {"Éclat", false}, {"Cristal taillé", false}}},
      {"ring", {{"Anneau", false}, {"Bague", true}, {"Chevalière", true}, {"Alliance", true}}},
      {"amulet",
       {{"Amulette", true}, {"Pendentif", false}, {"Talisman", false}, {"Médaillon", false}, {"Collier", false}}},
      {"coin", {{"Pièce", true}, {"Médaille", true}, {"Jeton", false}, {"Doublon", false}, {"Écu", false}}},
      {"key", {{"Clé", true}, {"Clef", true}, {"Passe-partout", false}}},
      {"fruit", {{"Pomme", true}, {"Poire", true}, {"Baie", true}, {"Fruit", false}, {"Grappe", true}}},
      {"mushroom", {{"Champignon", false}, {"Amanite", true}, {"Cèpe", false}, {"Morille", true}, {"Truffe", true}}},
      {"feather", {{"Plume", true}, {"Penne", true}, {"Rémige", true}}},
      {"scroll", {{"Parchemin", false}, {"Rouleau", false}, {"Missive", true}, {"Édit", false}}},
      {"book",
       {{"Livre", false},
        {"Grimoire", false},
        {"Carnet", false},
        {"Manuel", false},
        {"Codex", false},
        {"Traité", false}}},
      {"helmet", {{"Casque", false}, {"Heaume", false}, {"Bassinet", false}, {"Morion", false}}},
      {"boot", {{"Botte", true}, {"Bottine", true}, {"Soleret", false}, {"Chausse", true}}},
      {"skull", {{"Crâne", false}, {"Tête de mort", true}}},
      {"bone", {{"Os", false}, {"Ossement", false}, {"Tibia", false}, {"Fémur", false}}},
      {"fish",
       {{"Poisson", false},
        {"Truite", true},
        {"Carpe", true},
        {"Perche", true},
        {"Hareng", false},
        {"Brochet", false}}},
      {"drumstick", {{"Cuisse rôtie", true}, {"Gigot", false}, {"Jambonneau", false}, {"Pilon", false}}},
      {"bread", {{"Pain", false}, {"Miche", true}, {"Brioche", true}, {"Galette", true}, {"Baguette", true}}},
      {"herb", {{"Herbe", true}, {"Sauge", true}, {"Menthe", true}, {"Fougère", true}, {"Ortie", true}}},
      {"flower",
       {{"Fleur", true}, {"Rose", true}, {"Lys", false}, {"Orchidée", true}, {"Chardon", false}, {"Pavot", false}}},
      {"crystal", {{"Cristal", false}, {"Quartz", false}, {"Prisme", false}, {"Géode", true}}},
      {"ore", {{"Minerai", false}, {"Pépite", true}, {"Roche", true}, {"Filon", false}, {"Gangue", true}}},
      {"ingot", {{"Lingot", false}, {"Barre", true}, {"Saumon de métal", false}}},
      {"dagger", {{"Dague", true}, {"Poignard", false}, {"Stylet", false}, {"Couteau", false}, {"Kriss", false}}},
      {"buckler", {{"Rondache", true}, {"Bouclier rond", false}, {"Targe", true}}},
      {"crown", {{"Couronne", true}, {"Diadème", false}, {"Tiare", true}, {"Cercle royal", false}}},
      {"pouch", {{"Bourse", true}, {"Sacoche", true}, {"Besace", true}, {"Aumônière", true}, {"Sac", false}}},
      {"egg", {{"Œuf", false}, {"Coquille", true}}},
      {"fang", {{"Croc", false}, {"Griffe", true}, {"Corne", true}, {"Dent", true}, {"Défense", true}}},
      {"candle", {{"Bougie", true}, {"Chandelle", true}, {"Cierge", false}}},
      {"orb", {{"Orbe", false}, {"Sphère", true}, {"Globe", false}, {"Boule", true}}},
      {"rune", {{"Rune", true}, {"Pierre runique", true}, {"Stèle", true}, {"Glyphe", false}, {"Tablette", true}}},
      {"trophy", {{"Trophée", false}, {"Coupe", true}, {"Calice", false}, {"Graal", false}}},
      {"shell", {{"Coquillage", false}, {"Conque", true}, {"Nacre", true}}},
      {"glove", {{"Gant", false}, {"Gantelet", false}, {"Mitaine", true}, {"Moufle", true}}},
      {"hammer", {{"Marteau", false}, {"Masse", true}, {"Maillet", false}, {"Massette", true}}},
      {"wand", {{"Baguette", true}, {"Sceptre", false}, {"Bâtonnet", false}}},
      {"lantern", {{"Lanterne", true}, {"Lampe", true}, {"Fanal", false}, {"Falot", false}}},
      {"bottle", {{"Bouteille", true}, {"Flacon", false}, {"Carafon", false}, {"Gourde", true}, {"Cruche", true}}},
      {"longsword",
       {{"Épée", true}, {"Lame", true}, {"Glaive", false}, {"Rapière", true}, {"Estoc", false}, {"Espadon", false}}},
      {"staff", {{"Bâton", false}, {"Crosse", true}, {"Sceptre", false}, {"Bourdon", false}, {"Canne", true}}},
      {"spear", {{"Lance", true}, {"Pique", true}, {"Hallebarde", true}, {"Javeline", true}, {"Épieu", false}}},
      {"torch", {{"Torche", true}, {"Flambeau", false}, {"Brandon", false}}},
      {"banner",
       {{"Bannière", true}, {"Étendard", false}, {"Oriflamme", true}, {"Fanion", false}, {"Gonfanon", false}}},
      {"amphora", {{"Amphore", true}, {"Vase", false}, {"Urne", true}, {"Jarre", true}}},
      {"greataxe", {{"Hache", true}, {"Cognée", true}, {"Francisque", true}, {"Bipenne", true}}},
      {"decanter", {{"Carafe", true}, {"Décanteur", false}, {"Alambic", false}}},
      {"bow", {{"Arc", false}, {"Arc long", false}, {"Arc court", false}}},
      {"crossbow", {{"Arbalète", true}, {"Arbalète lourde", true}}},
      {"musket",
       {{"Mousquet", false}, {"Arquebuse", true}, {"Tromblon", false}, {"Fusil", false}, {"Espingole", true}}},
      {"bigfish", {{"Saumon", false}, {"Esturgeon", false}, {"Thon", false}, {"Silure", false}, {"Bar", false}}},
      {"katana", {{"Sabre", false}, {"Cimeterre", false}, {"Katana", false}, {"Fauchon", false}}},
      {"map", {{"Carte", true}, {"Plan", false}, {"Portulan", false}}},
      {"spyglass", {{"Longue-vue", true}, {"Lunette", true}, {"Télescope", false}}},
      {"log", {{"Bûche", true}, {"Rondin", false}, {"Branche", true}, {"Souche", true}}},
      {"shield", {{"Bouclier", false}, {"Pavois", false}, {"Écu", false}, {"Blason", false}}},
      {"cuirass",
       {{"Cuirasse", true}, {"Plastron", false}, {"Armure", true}, {"Brigandine", true}, {"Haubert", false}}},
      {"greathelm", {{"Grand heaume", false}, {"Armet", false}, {"Casque fermé", false}, {"Barbute", true}}},
      {"cauldron", {{"Chaudron", false}, {"Marmite", true}, {"Creuset", false}}},
      {"chest", {{"Coffre", false}, {"Malle", true}, {"Cassette", true}, {"Coffret", false}, {"Bahut", false}}},
      {"tome", {{"Tome", false}, {"Grimoire", false}, {"Codex", false}, {"Recueil", false}}},
      {"painting", {{"Tableau", false}, {"Portrait", false}, {"Toile", true}, {"Fresque", true}, {"Paysage", false}}},
      {"idol", {{"Idole", true}, {"Statuette", true}, {"Figurine", true}, {"Totem", false}, {"Effigie", true}}},
  };
  return table;
}

// Both forms are spelled out because the feminine does not follow from one suffix rule: "vermeil"
// gives "vermeille", "précieux" gives "précieuse".
struct Adjective {
  const char* masculine;
  const char* feminine;
};

// A word with a single form, such as "écarlate", still fills both fields, so item_name needs no
// special case for it. The forms are singular, as the nouns are.
constexpr Adjective kAdjectives[] = {
    {"ancien", "ancienne"},    {"écarlate", "écarlate"},  {"sacré", "sacrée"},       {"maudit", "maudite"},
    {"ébréché", "ébréchée"},   {"runique", "runique"},    {"oublié", "oubliée"},     {"éthéré", "éthérée"},
    {"doré", "dorée"},         {"sombre", "sombre"},      {"lumineux", "lumineuse"}, {"royal", "royale"},
    {"antique", "antique"},    {"fêlé", "fêlée"},         {"enchanté", "enchantée"}, {"céleste", "céleste"},
    {"glacé", "glacée"},       {"brûlant", "brûlante"},   {"béni", "bénie"},         {"rouillé", "rouillée"},
    {"poli", "polie"},         {"noirci", "noircie"},     {"argenté", "argentée"},   {"délicat", "délicate"},
    {"grossier", "grossière"}, {"précieux", "précieuse"}, {"étrange", "étrange"},    {"spectral", "spectrale"},
    {"féerique", "féerique"},  {"éternel", "éternelle"},  {"vénéneux", "vénéneuse"}, {"humble", "humble"},
    {"sinistre", "sinistre"},  {"écaillé", "écaillée"},   {"pâle", "pâle"},          {"azuré", "azurée"},
    {"pourpre", "pourpre"},    {"vermeil", "vermeille"},  {"mystique", "mystique"},  {"primitif", "primitive"},
    {"elfique", "elfique"},    {"nain", "naine"},         {"impérial", "impériale"}, {"gravé", "gravée"},
};

// Each complement carries its own preposition, already contracted or elided ("du veilleur",
// "d'écume"), so it reads the same after a noun of either gender. The space in front is added by
// item_name.
constexpr const char* kComplements[] = {
    "de l'aube",         "du veilleur",     "des marées",       "d'Erethal",      "du forgeron",     "de la garde",
    "des profondeurs",   "de l'ermite",     "de givre",         "de braise",      "d'écume",         "du crépuscule",
    "des anciens",       "du marais",       "de la reine",      "du roi déchu",   "des Sept",        "de Kel'Tharim",
    "du pèlerin",        "de l'alchimiste", "des brumes",       "du chasseur",    "du corsaire",     "d'Ysolde",
    "du temple",         "de l'arène",      "des cendres",      "d'obsidienne",   "d'ébène",         "d'argent",
    "de cuivre",         "de nacre",        "de l'oracle",      "du voyageur",    "des abysses",     "du solstice",
    "de la lune noire",  "du bazar",        "d'Âpremont",       "de Brumeval",    "des Trois Tours", "du cœur ardent",
    "de l'hiver",        "de la moisson",   "du dragon",        "des fées",       "du nécromancien", "du berger",
    "de la Ligue",       "du héraut",       "de Sombrefeuille", "du mage errant", "des dunes",       "de l'Œil-de-Lune",
    "du capitaine Maël",
};

// Accented letters and ligatures that slugs spell out in ASCII.
struct Fold {
  // Compared byte for byte with the name, so an accent stored as a separate combining character
  // does not match.
  const char* utf8;
  // Goes through slugify's push one character at a time, which lets a ligature give two letters
  // and lets '-' act as a separator.
  const char* ascii;
};
// Capitals map straight to lower case, because the A to Z conversion in slugify does not reach
// accented letters. In UTF-8 no character's bytes begin another's, so the order of the entries has
// no effect on the match.
constexpr Fold kFolds[] = {
    {"à", "a"}, {"â", "a"}, {"ä", "a"},  {"á", "a"},  {"ç", "c"}, {"é", "e"},  {"è", "e"},  {"ê", "e"},
    {"ë", "e"}, {"î", "i"}, {"ï", "i"},  {"í", "i"},  {"ô", "o"}, {"ö", "o"},  {"ó", "o"},  {"ù", "u"},
    {"û", "u"}, {"ü", "u"}, {"ú", "u"},  {"ÿ", "y"},  {"ñ", "n"}, {"œ", "oe"}, {"æ", "ae"}, {"À", "a"},
    {"Â", "a"}, {"Ç", "c"}, {"É", "e"},  {"È", "e"},  {"Ê", "e"}, {"Î", "i"},  {"Ï", "i"},  {"Ô", "o"},
    {"Ù", "u"}, {"Û", "u"}, {"Œ", "oe"}, {"Æ", "ae"}, {"’", "-"},
};

}  // namespace

// Draws in a fixed order: noun, form, then adjective and complement as the form requires. The
// number of draws differs between names, so a change here also shifts whatever the caller draws
// next from the same Rng.
std::string item_name(std::string_view kind_key, Rng& rng) {
  const std::vector<Noun>* nouns = nullptr;
  for (const KindNouns& kn : noun_table()) {
    // The scan goes on after a match, so the last entry would win if a key appeared twice. The
    // pointer refers to the static table and outlives the loop.
    if (kn.kind == kind_key) nouns = &kn.nouns;
  }
  // An unknown kind is named "Objet", marked masculine, and then gets its adjective or complement
  // like any other noun.
  static const std::vector<Noun> fallback{{"Objet", false}};
  if (!nouns) nouns = &fallback;
  const Noun& noun = (*nouns)[rng.below(nouns->size())];
  std::string name = noun.text;
  // One draw settles both parts. Below 0.45 there is only an adjective, from 0.45 up to 0.6 there
  // are both, and from 0.6 on only a complement. The overlap means that no name is left as a bare
  // noun: 0.5 can give "Épée ancienne de l'aube", 0.7 "Épée de l'aube".
  const double form = rng.unit();
  if (form < 0.6) {
    const Adjective& adj = rng.pick(kAdjectives);
    name += ' ';
    name += noun.feminine ? adj.feminine : adj.masculine;
  }
  if (form >= 0.45) {
    name += ' ';
    name += rng.pick(kComplements);
  }
  return name;
}

// Each step consumes either one folded character or one byte. "Épée de l'aube" becomes
// "epee-de-l-aube": É and é fold to e, and the spaces and the apostrophe become dashes.
std::string slugify(std::string_view name) {
  std::string out;
  // A separator is only remembered here and is written when the next letter or digit arrives. That
  // merges runs into one dash and leaves none at the end; push ignores separators while out is
  // empty, so there is none at the start either.
  bool dash = false;
  auto push = [&](char c) {
    if (c == '-') {
      dash = !out.empty();
      return;
    }
    if (dash) out += '-';
    dash = false;
    out += c;
  };
  for (std::size_t i = 0; i < name.size();) {
    bool folded = false;
    for (const Fold& f : kFolds) {
      const std::size_t n = std::strlen(f.utf8);
      // Near the end of the name substr returns fewer than n bytes, which simply compare unequal.
      // It cannot throw, because i is below name.size().
      if (name.substr(i, n) == f.utf8) {
        for (const char* p = f.ascii; *p; ++p) push(*p);
        i += n;
        folded = true;
        break;
      }
    }
    if (folded) continue;
    const char c = name[i++];
    if (c >= 'A' && c <= 'Z') {
      push(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      push(c);
    } else {
      // The bytes of a non-ASCII character without a fold also land here one by one, and the
      // pending flag turns them into a single dash.
      push('-');  // spaces, apostrophes and anything else separate words
    }
  }
  return out;
}

// The match is exact, including case. The returned views point at literals, so they do not depend
// on the argument's lifetime; add_objects in info_content.cpp prints "Inconnue" when the result is
// empty.
std::string_view french_rarity(std::string_view english) {
  if (english == "Common") return "Commun";
  if (english == "Uncommon") return "Peu commun";
  if (english == "Epic") return "Épique";
  if (english == "Legendary") return "Légendaire";
  if (english == "Exotic") return "Exotique";
  return {};
}

}  // namespace pickwise::sample
