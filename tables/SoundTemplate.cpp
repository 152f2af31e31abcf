/*
 * Fills the sound table from fixed rows and answers whether a sound key exists. InitData turns
 * each row into a record owned by the shared table, adding the one play mode that all rows have in
 * common. hasSoundKey goes through the table's Find, which runs InitData first, so callers need no
 * separate set-up step. The values do not depend on the language, but the table is still rebuilt
 * when the language name changes, and record pointers obtained before that are then no longer
 * valid.
 */
#include "tables/SoundTemplate.h"

namespace {

// One sound in the column order of the initialisers below. The rows are filled by position, so a
// column that is added, removed or moved here must be changed in every row as well; the
// neighbouring floats would otherwise swap meaning without a compile error.
struct SoundRow {
  // Group, colon and name, compared byte for byte, so "P001:002" and "p001:002" are different
  // keys. The colon is what lets Lis select a group: Lis("P006") gives the ten P006 sounds. A
  // longer name is not caught by a shorter one: Lis("Dazer:happy") leaves out "Dazer:happy01",
  // because the character after the matched part is '0' and not a colon.
  const char* key;
  // One path, or several alternatives joined by colons, so a path itself must not contain a colon.
  // "Common:cut" lists three files and "Dazer:praise" five. The file cannot be derived from the
  // key: "Effect:correct02" uses correct03.mp3, and the P020 group uses files named P011. Several
  // keys may share a file, as "P010:008" and "P053:001" do with P010_008.mp3, so replacing a file
  // on disk can change sounds in other groups.
  const char* files;
  // Full volume is 1.0 and is used by every row but one: "P008:sfx_02", a looping machine sound,
  // has 0.5.
  float volume;
  // Zero in all but seven rows, which makes it the ordinary value for a new sound. The others
  // range from 0.5 for "P008:sfx_09" to 1.5 for "Common:spot", and none of those seven loops. The
  // builder hands the number on as it stands, with no range check.
  float timeLimit;
  // Zero except for "P006:006" to "P006:010", which all have 0.2. It stands directly after
  // timeLimit and has the same type, so take care which of the two a new number lands in.
  float delay;
  // True for all eighteen BGM rows and for some effects, such as "P003:004", "P021:progress" and
  // "loading:003". The group does not decide it: "P005:009" to "P005:011" loop while the other
  // P005 sounds do not, so the flag has to be set row by row. Each looping row has a time limit of
  // 0.
  bool loop;
  // Whole sound keys joined by commas, since the colon is already part of a key; empty when there
  // are none. A row may name itself, as "Effect:cloth" does. The relation need not run both ways:
  // "Dazer:gift" lists "Dazer:leave", which lists only itself. Each of the seven guests' "thank"
  // rows lists "Dazer:leave" and the "thank" keys of the other six, so a new guest of that kind
  // means extending all seven lists. Nothing here checks that a listed key exists.
  const char* blockers;
};

// Every row picks its file in the no-repetition random mode.
const char* const kMode = "NoRepetitionRandom";

// In the order the builder enters them. "Effect:change01" is entered twice; the second entry is
// dropped by the table, so 262 rows give 261 keys.
const SoundRow kRows[] = {
    // BGM
    {"BGM:p001_salad", "sound/bgm4.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p002_steak", "sound/bgm2.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p003_cod", "sound/bgm2.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p004_chicken", "sound/bgm2.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p005_drink", "sound/bgm4.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p006_pastry", "sound/bgm4.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p007_liver", "sound/bgm2.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p008_snail", "sound/bgm2.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p009_soup", "sound/bgm4.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p010_Bread", "sound/bgm4.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p011_repair", "sound/bgm3.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p012_arrangement", "sound/bgm3.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p013_hygiene", "sound/bgm3.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p051_scene", "sound/bgm1.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p031_information", "sound/bgm1.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p054_story", "sound/bgm5.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p053_menu", "sound/bgm1.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"BGM:p021_score", "sound/bgm1.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    // Common
    {"Common:button", "sound/button.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:camera", "sound/camera.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:close", "sound/close.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:popup", "sound/popup.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:switch", "sound/temp_switch.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:popIn", "sound/temp_itemIn.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:itemIn", "sound/temp_popIn.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:grab_item", "sound/take.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:grab_glass", "sound/temp_grab_glass.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:grab_plate", "sound/temp_pickup.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:saltcellar", "sound/temp_grab_glass.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:uiIn", "sound/temp_uiIn.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:uiOut", "sound/temp_uiOut.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:cut", "sound/cutfood_1.mp3:sound/cutfood_2.mp3:sound/cutfood_3.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:spot", "sound/temp_juice.mp3", 1.0f, 1.5f, 0.0f, false, ""},
    {"Common:salt", "sound/temp_salting.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:put_item", "sound/temp_put_down.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:take", "sound/take.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:001", "sound/common_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:002", "sound/temp_take.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:003", "sound/common_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:004", "sound/P010_008.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:005", "sound/common_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:006", "sound/common_006.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Common:007", "sound/common_007.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Effect
    {"Effect:correct02", "sound/correct03.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:correct01", "sound/correct01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:correct03", "sound/correct02.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:change01", "sound/change01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:change01", "sound/change01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:step01", "sound/step01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:heart", "sound/heart.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:vary01", "sound/vary01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:food", "sound/vary01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:plate01", "sound/correct03.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:plate02", "sound/correct03.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:cloth", "sound/change01.mp3", 1.0f, 0.0f, 0.0f, false, "Effect:cloth"},
    {"Effect:item01", "sound/item01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:item02", "sound/item01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:item03", "sound/item01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:getfree", "sound/getfree.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Effect:finish", "sound/finish.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Dazer
    {"Dazer:praise", "sound/temp_mc_praise01.mp3:sound/temp_mc_praise02.mp3:sound/temp_mc_praise03.mp3:sound/temp_mc_praise04.mp3:sound/temp_mc_praise05.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:name", "sound/Dazer_name.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:intro02", "sound/Dazer_intro02.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:intro04", "sound/Dazer_intro04.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:intro06", "sound/Dazer_intro06.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:intro09", "sound/Dazer_intro09.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:hello", "sound/Dazer_hello.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:hi"},
    {"Dazer:cloth", "sound/Dazer_cloth.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:cloth"},
    {"Dazer:in", "sound/Dazer_in.mp3:sound/Dazer_happy.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:in,Jamie:in"},
    {"Dazer:happy", "sound/Dazer_happy01.mp3:sound/Dazer_happy.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:happy,Jamie:happy"},
    {"Dazer:hi", "sound/Dazer_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:choose", "sound/Dazer_choose.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:leave", "sound/Dazer_leave.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave"},
    {"Dazer:level", "sound/Dazer_level.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:heart", "sound/Dazer_heart.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Dazer:gift", "sound/Dazer_gift.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave"},
    {"Dazer:happy01", "sound/Dazer_happy01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Jamie
    {"Jamie:name", "sound/Jamie_name.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Jamie:intro01", "sound/Jamie_intro01.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Jamie:intro03", "sound/Jamie_intro03.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Jamie:intro05", "sound/Jamie_intro05.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Jamie:intro07", "sound/Jamie_intro07.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Jamie:intro08", "sound/Jamie_intro08.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Jamie:hello", "sound/Jamie_hello.mp3", 1.0f, 0.0f, 0.0f, false, "Jamie:hi"},
    {"Jamie:cloth", "sound/Jamie_cloth.mp3", 1.0f, 0.0f, 0.0f, false, "Jamie:cloth"},
    {"Jamie:in", "sound/Jamie_in.mp3:sound/Jamie_happy.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:in,Jamie:in"},
    {"Jamie:happy", "sound/Jamie_happy.mp3:sound/Jamie_happy01.mp3", 1.0f, 0.0f, 0.0f, false, "Jamie:happy,Dazer:happy"},
    {"Jamie:hi", "sound/Jamie_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Uncle
    {"Uncle:ready", "sound/Uncle_ready.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Uncle:thank", "sound/Uncle_thank.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave,Mermaid:thank,Grandpa:thank,Sister:thank,Alien:thank,Smurf:thank,Seagull:thank"},
    {"Uncle:hi", "sound/Uncle_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Uncle:happy", "sound/Uncle_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Uncle:eat", "sound/Uncle_eat.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Mermaid
    {"Mermaid:ready", "sound/Mermaid_ready.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Mermaid:thank", "sound/Mermaid_thank.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave,Uncle:thank,Grandpa:thank,Sister:thank,Alien:thank,Smurf:thank,Seagull:thank"},
    {"Mermaid:hi", "sound/Mermaid_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Mermaid:happy", "sound/Mermaid_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Mermaid:eat", "sound/Mermaid_eat.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Grandpa
    {"Grandpa:ready", "sound/Grandpa_ready.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Grandpa:thank", "sound/Grandpa_thank.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave,Uncle:thank,Mermaid:thank,Sister:thank,Alien:thank,Smurf:thank,Seagull:thank"},
    {"Grandpa:hi", "sound/Grandpa_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Grandpa:happy", "sound/Grandpa_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Grandpa:eat", "sound/Grandpa_eat.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Sister
    {"Sister:ready", "sound/Sister_ready.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Sister:thank", "sound/Sister_thank.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave,Uncle:thank,Mermaid:thank,Grandpa:thank,Alien:thank,Smurf:thank,Seagull:thank"},
    {"Sister:hi", "sound/Sister_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Sister:happy", "sound/Sister_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Sister:eat", "sound/Sister_eat.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Alien
    {"Alien:ready", "sound/Alien_ready.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Alien:thank", "sound/Alien_thank.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave,Uncle:thank,Mermaid:thank,Grandpa:thank,Sister:thank,Smurf:thank,Seagull:thank"},
    {"Alien:hi", "sound/Alien_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Alien:happy", "sound/Alien_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Alien:eat", "sound/Alien_eat.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Smurf
    {"Smurf:ready", "sound/Smurf_ready.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Smurf:thank", "sound/Smurf_thank.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave,Uncle:thank,Mermaid:thank,Grandpa:thank,Sister:thank,Alien:thank,Seagull:thank"},
    {"Smurf:hi", "sound/Smurf_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Smurf:happy", "sound/Smurf_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Smurf:eat", "sound/Smurf_eat.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Seagull
    {"Seagull:ready", "sound/Seagull_ready.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Seagull:thank", "sound/Seagull_thank.mp3", 1.0f, 0.0f, 0.0f, false, "Dazer:leave,Uncle:thank,Mermaid:thank,Grandpa:thank,Sister:thank,Alien:thank,Smurf:thank"},
    {"Seagull:hi", "sound/Seagull_hi.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Seagull:happy", "sound/Seagull_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"Seagull:eat", "sound/Seagull_eat.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Story
    {"Story:Opening", "sound/Story_Opening.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // Title
    {"Title:title", "sound/title.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P001
    {"P001:002", "sound/temp_salad.mp3", 1.0f, 1.0f, 0.0f, false, ""},
    {"P001:003", "sound/temp_put_down.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P002
    {"P002:001", "sound/temp_item_intro.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P002:002", "sound/temp_hammer.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P002:003", "sound/temp_hammer_miss.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P002:004", "sound/temp_hammer_liquid.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P002:010", "sound/temp_liquid.mp3", 1.0f, 1.3f, 0.0f, false, ""},
    {"P002:005", "sound/P002_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P003
    {"P003:001", "sound/P003_001.mp3", 1.0f, 0.0f, 0.0f, false, "P003:001"},
    {"P003:002", "sound/P003_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P003:003", "sound/P003_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P003:004", "sound/P003_004.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P003:005", "sound/P003_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P005
    {"P005:001", "sound/P005_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:002", "sound/P005_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:003", "sound/P005_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:004", "sound/P005_004.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:005", "sound/P005_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:006", "sound/P005_006.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:007", "sound/P005_007.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:008", "sound/P005_008.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:009", "sound/P005_009.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P005:010", "sound/P005_010.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P005:011", "sound/P005_011.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P005:012", "sound/P005_012.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:013", "sound/P005_013.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:014", "sound/P005_014.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:015", "sound/P005_015.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P005:016", "sound/P005_016.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P006
    {"P006:001", "sound/P006_001_1.mp3:sound/P006_001_2.mp3:sound/P006_001_3.mp3", 1.0f, 1.0f, 0.0f, false, "P006:001"},
    {"P006:002", "sound/P006_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P006:003", "sound/P006_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P006:004", "sound/P006_004.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P006:005", "sound/P006_005.mp3", 1.0f, 0.8f, 0.0f, false, ""},
    {"P006:006", "sound/P010_008.mp3", 1.0f, 0.0f, 0.2f, false, ""},
    {"P006:007", "sound/P006_007.mp3", 1.0f, 0.0f, 0.2f, false, ""},
    {"P006:008", "sound/P006_008.mp3", 1.0f, 0.0f, 0.2f, false, ""},
    {"P006:009", "sound/P006_009.mp3", 1.0f, 0.0f, 0.2f, false, ""},
    {"P006:010", "sound/P006_010.mp3", 1.0f, 0.0f, 0.2f, false, ""},
    // P007
    {"P007:001", "sound/P007_001_1.mp3:sound/P007_001_2.mp3:sound/P007_001_3.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P007:002", "sound/P007_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P007:003", "sound/P007_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P007:004", "sound/P007_004.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P007:005", "sound/P007_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P007:006", "sound/P007_006.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P007:007", "sound/temp_fry_vegetableIn.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P007:008", "sound/P007_008.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P008
    {"P008:sfx_01", "sound/temp_fry.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_02", "sound/temp_machine.mp3", 0.5f, 0.0f, 0.0f, true, ""},
    {"P008:sfx_04", "sound/temp_oil01.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P008:sfx_05", "sound/temp_fry_vegetableIn.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_06", "sound/temp_egg1.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_07", "sound/temp_egg.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_08", "sound/temp_pour_liquid.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_09", "sound/temp_mix1.mp3:sound/temp_mix2.mp3", 1.0f, 0.5f, 0.0f, false, ""},
    {"P008:sfx_10", "sound/temp_ovenopen.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_11", "sound/temp_ovenclose.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_12", "sound/temp_ovenclick.mp3", 1.0f, 1.0f, 0.0f, false, ""},
    {"P008:sfx_13", "sound/temp_ovenon.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_14", "sound/P008_sfx_14.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_15", "sound/temp_ovenend.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_17", "sound/P008_sfx_17.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P008:sfx_18", "sound/P008_sfx_18.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P009
    {"P009:001", "sound/P005_014.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P009:002", "sound/P009_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P009:003", "sound/P010_008.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P009:004", "sound/P003_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P010
    {"P010:001", "sound/P010_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:002", "sound/P010_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:003", "sound/P010_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:004", "sound/temp_salad.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:005", "sound/P010_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:006", "sound/P010_006.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:007", "sound/P006_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:008", "sound/P010_008.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P010:009", "sound/P010_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P020
    {"P020:001", "sound/P011_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P020:002", "sound/P011_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P020:003", "sound/P011_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P020:004", "sound/P011_004.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P020:005", "sound/P011_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P020:006", "sound/P011_006.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P020:007", "sound/P011_007.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P012
    {"P012:001", "sound/P012_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P012:002", "sound/P012_002.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P012:004", "sound/P012_004.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P012:005", "sound/P012_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P013
    {"P013:002", "sound/P013_002.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P013:003", "sound/P013_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P013:004", "sound/P013_004.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P013:005", "sound/P013_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P004
    {"P004:001", "sound/P007_006.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P004:002", "sound/temp_fry_vegetableIn.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P004:003", "sound/P003_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P004:004", "sound/P003_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P004:005", "sound/P004_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P021
    {"P021:applause", "sound/P021_applause.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P021:win", "sound/P021_win.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P021:progress", "sound/P021_progress.mp3", 1.0f, 0.0f, 0.0f, true, ""},
    {"P021:level", "sound/P21_level.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P021:seal", "sound/P021_seal.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P021:new", "sound/P021_new.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P021:peng", "sound/P021_peng.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P021:star", "sound/P021_star.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P051
    {"P051:001", "sound/P051_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:003", "sound/P051_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:005", "sound/P051_005.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:007", "sound/P051_007.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:010", "sound/P051_010.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:011", "sound/P051_011.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:013", "sound/P051_013.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:014", "sound/P051_014.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:015", "sound/P051_015.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:016", "sound/P051_016.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:018", "sound/P051_018.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:021", "sound/P051_021.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:022", "sound/P051_022.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:023", "sound/P011_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:024", "sound/P051_024.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:025", "sound/P051_025.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:026", "sound/P051_026.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:027", "sound/P051_027.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P051:030", "sound/P051_030.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P053
    {"P053:book", "sound/P053_book.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P053:page", "sound/P053_page.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P053:cover", "sound/P053_cover.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P053:wrong", "sound/P053_wrong.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P053:001", "sound/P010_008.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P055
    {"P055:box_in", "sound/P055_box_in.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P055:box_open", "sound/P055_box_open.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // P031
    {"P031:001", "sound/P031_001.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P031:002", "sound/P031_002.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P031:003", "sound/P031_003.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"P031:004", "sound/common_007.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    // loading
    {"loading:001", "sound/Jamie_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"loading:002", "sound/Dazer_happy.mp3", 1.0f, 0.0f, 0.0f, false, ""},
    {"loading:003", "sound/loading_003.mp3", 1.0f, 0.0f, 0.0f, true, ""},
};

}  // namespace

// Asks beginBuild whether work is needed, then enters the rows one by one. Find and Lis call this
// before every lookup, so the usual case has to end at the first line. The table already counts as
// built while the loop runs: a lookup made from inside the loop would not start a second build,
// but would see only the rows entered so far.
void SoundTemplate::InitData() {
  // When this returns false, the records and their addresses are untouched. When it returns true,
  // the old records have already been deleted and the new language name is stored, so the function
  // must go on and enter all rows; leaving between here and the end of the loop would keep a
  // partly filled table until Release or the next change of language name.
  if (!ConfigDataTemplate<SoundTemplate>::beginBuild()) return;
  // The order of the rows matters only for equal keys, where the first one wins. Readers get byte
  // order from the map instead: "Common:001" comes before "Common:button", and the lower-case
  // "loading" group comes after all the others.
  for (const SoundRow& row : kRows) {
    // Each record gets its own heap allocation because the table stores owning pointers. Its
    // address therefore stays the same while further rows are entered, and Find and Lis can hand
    // out plain pointers to it.
    auto record = std::make_unique<SoundTemplate>();
    record->key = row.key;
    record->files = row.files;
    // Taken from the shared constant and not from the row, even for sounds with a single file. A
    // sound that needs a different mode would first need a column for it in SoundRow.
    record->mode = kMode;
    record->volume = row.volume;
    record->timeLimit = row.timeLimit;
    record->delay = row.delay;
    record->loop = row.loop;
    record->blockers = row.blockers;
    // Ownership passes to the table here and the local pointer is empty afterwards, so every field
    // must be set before this call. A repeated key raises no error: the new record is simply
    // destroyed. Both "Effect:change01" rows have equal values, so it makes no difference which
    // one stays, but a row with new values under an existing key would have no effect.
    ConfigDataTemplate<SoundTemplate>::insertRow(std::move(record));
  }
}

// Looks for exactly this key and adds nothing when it is missing. A group name alone is not a key,
// so "Common" gives false although "Common:button" gives true; an empty string gives false too.
// Letter case counts: "BGM:p001_salad" is found and "BGM:P001_salad" is not. The answer concerns
// the table only and does not say whether the sound files exist.
bool hasSoundKey(const std::string& key) {
  // Although this reads like a plain query, Find may build or rebuild the table first. It
  // therefore belongs on the main thread like the other lookups, and after a change of language
  // name it invalidates sound record pointers that callers still hold.
  return ConfigDataTemplate<SoundTemplate>::Find(key) != nullptr;
}
