/*
 * Keeps two fixed tables of resource paths and looks characters up in them by number. guest() and
 * pair() share the bounds check in rowOf() and return pointers into the tables, which live as long
 * as the program, so callers must not free them; voiceGroup() builds on guest() and adds the
 * chefs. The tables are numbered independently: 0 is the alien's row in one and the haiou pair in
 * the other.
 */
#include "scenes/restaurant/ModelCast.h"

#include <array>
#include <cstddef>

#include "scenes/restaurant/Model.h"

namespace {

// Guests 0 to 6. The grandpa's skeleton folder is spelled "gradpa" in the app's resources.
constexpr std::array<ModelCast::GuestRow, 7> kGuests = {{
    {"Alien", "game/json/npc_alien.json", "game/skeleton/npc/alien/alien02"},
    {"Grandpa", "game/json/npc_grandpa.json", "game/skeleton/npc/gradpa/gradpa02"},
    {"Mermaid", "game/json/npc_mermaid.json", "game/skeleton/npc/mermaid/mermaid02"},
    {"Seagull", "game/json/npc_seagull.json", "game/skeleton/npc/seagull/seagull02"},
    {"Sister", "game/json/npc_sister.json", "game/skeleton/npc/sister/sister02"},
    {"Smurf", "game/json/npc_smurf.json", "game/skeleton/npc/smurf/smurf02"},
    {"Uncle", "game/json/npc_uncle.json", "game/skeleton/npc/uncle/uncle02"},
}};

// The figures of the skeleton pairs: the figure itself and its front layer. The chefs have no
// front layer; rows 0 and 2 are the same pair.
constexpr std::array<ModelCast::SkeletonPair, 11> kSkeletonPairs = {{
    {"game/skeleton/npc/haiou/haiou01", "game/skeleton/npc/haiou/haiou02"},
    {"game/skeleton/npc/dashu/dashu01", "game/skeleton/npc/dashu/dashu02"},
    {"game/skeleton/npc/haiou/haiou01", "game/skeleton/npc/haiou/haiou02"},
    {"game/skeleton/npc/pangdun/pangdun01", "game/skeleton/npc/pangdun/pangdun02"},
    {"game/skeleton/npc/meirenyu/meirenyu01", "game/skeleton/npc/meirenyu/meirenyu02"},
    {"game/skeleton/npc/laoyeye/laoyeye01", "game/skeleton/npc/laoyeye/laoyeye02"},
    {"game/skeleton/npc/dajiejie/dajiejie01", "game/skeleton/npc/dajiejie/dajiejie02"},
    {"game/skeleton/npc/lanjingling/lanjingling01", "game/skeleton/npc/lanjingling/lanjingling02"},
    {Model::kChefSkeleton, ""},
    {Model::kChefSkeleton, ""},
    {"game/skeleton/npc/xiaochouyu/xiaochouyu01", "game/skeleton/npc/xiaochouyu/xiaochouyu02"},
}};

// The range is checked before the cast, since a negative number would turn into a huge index. With
// the seven guests, 6 gives the last row and 7 gives null.
template <typename Row, std::size_t N>
const Row* rowOf(const std::array<Row, N>& table, int modelNO) {
  return modelNO >= 0 && modelNO < static_cast<int>(N) ? &table[static_cast<std::size_t>(modelNO)] : nullptr;
}

}  // namespace

const ModelCast::GuestRow* ModelCast::guest(int modelNO) { return rowOf(kGuests, modelNO); }

const ModelCast::SkeletonPair* ModelCast::pair(int modelNO) { return rowOf(kSkeletonPairs, modelNO); }

bool ModelCast::isChef(int modelNO) { return modelNO == Model::kGirlChef || modelNO == Model::kBoyChef; }

// 8 and 9 lie past the guest table, so guest() returns null for them and the chef tests decide; 7
// and 10 reach the end and give an empty string, not null.
const char* ModelCast::voiceGroup(int modelNO) {
  if (const GuestRow* row = guest(modelNO)) return row->voice;
  if (modelNO == Model::kGirlChef) return "Dazer";
  if (modelNO == Model::kBoyChef) return "Jamie";
  return "";
}
