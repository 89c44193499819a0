/*
 * Builds the macro definitions that ship with the keyboard and mouse programs as plain lists of
 * Steps, leaving the layout-dependent key codes to the writer. Small builders make the common
 * shapes (modifier plus letter, double click, double tap, crouch jump), and each fills a
 * MacroDefinition with mode 0 and one repeat. Group and macro names come from a table of name sets
 * indexed by the Name enum and chosen by language code, with English as the fallback.
 * keyboardGroups and mouseGroups assemble an Office and a Gaming group from these pieces, while
 * constantMacros keeps fixed English names.
 */
#include "tools/macrogen/DefaultMacros.h"

#include <array>
#include <map>
#include <utility>

namespace macrogen {
namespace {

// Device key codes of the keys that are not letters.
constexpr uint8_t kLeftCtrl = 0xE0;
constexpr uint8_t kLeftAlt = 0xE2;
constexpr uint8_t kLeftGui = 0xE3;
constexpr uint8_t kSpace = 0x2C;
constexpr uint8_t kF4 = 0x3D;
// Mouse buttons as each program codes them.
constexpr uint8_t kKeyboardLeftButton = 0xF1;
constexpr uint8_t kMouseLeftButton = 0xF0;
// The mouse's movement types.
constexpr uint8_t kMoveDown = 0xF1;

// The step type values for press and release, matching the header's "1 down, 2 up".
constexpr uint8_t kDown = 1;
constexpr uint8_t kUp = 2;

// A Letter step carries the character itself, and the writer maps it to a key of the target
// layout, so 'C' stays the key that types C.
Step letterStep(char letter, uint8_t type, uint16_t pause) {
    return {KeySource::Letter, static_cast<uint8_t>(letter), type, pause};
}
// A Position step carries a device key code that the writer passes through unchanged.
Step keyStep(uint8_t code, uint8_t type, uint16_t pause) {
    return {KeySource::Position, code, type, pause};
}

// Modifier + letter, the way a hand types it: the letter is held briefly inside the modifier.
MacroDefinition combo(std::string name, uint8_t modifier, char letter) {
    // Every step waits 20 ms, so the four events of a combination take 80 ms in all; mode 0 and
    // repeat count 1 are MacroDefinition's own defaults.
    return {std::move(name),
            0,
            1,
            {keyStep(modifier, kDown, 20), letterStep(letter, kDown, 20),
             letterStep(letter, kUp, 20), keyStep(modifier, kUp, 20)}};
}

// The 40 ms pause after the first release separates the two clicks. The caller passes its own
// program's left button code, since the keyboard and the mouse code it differently.
MacroDefinition doubleClick(std::string name, uint8_t leftButton) {
    return {std::move(name),
            0,
            1,
            {keyStep(leftButton, kDown, 20), keyStep(leftButton, kUp, 40),
             keyStep(leftButton, kDown, 20), keyStep(leftButton, kUp, 20)}};
}

// Uses the same timing as doubleClick, but on the letter W, so the layout decides which key is
// pressed.
MacroDefinition doubleTap(std::string name) {
    return {std::move(name),
            0,
            1,
            {letterStep('W', kDown, 20), letterStep('W', kUp, 40), letterStep('W', kDown, 20),
             letterStep('W', kUp, 20)}};
}

// Jump, wait for the top of the jump, then crouch for a moment.
MacroDefinition crouchJump(std::string name, bool withPauseEvent) {
    // Steps are pushed in play order, and the optional pause step sits between the jump release
    // and the crouch.
    MacroDefinition macro{std::move(name), 0, 1, {}};
    macro.steps.push_back(keyStep(kSpace, kDown, 40));
    // With the pause event, the gap before the crouch is 60 ms plus the pause step's 100 ms, the
    // same 160 ms as without it. The keyboard group asks for the pause event; the mouse group does
    // not.
    macro.steps.push_back(keyStep(kSpace, kUp, withPauseEvent ? 60 : 160));
    if (withPauseEvent)
        macro.steps.push_back({KeySource::Pause, 0, 0, 100});
    // Ctrl is held for 400 ms before it is released.
    macro.steps.push_back(keyStep(kLeftCtrl, kDown, 400));
    macro.steps.push_back(keyStep(kLeftCtrl, kUp, 20));
    return macro;
}

// The names of the shipped groups and macros, in the order of Name. Our own words for each
// language we have them for; the others keep the English names.
enum Name {
    // The enum values index NameSet, so each set below must list its names in exactly this order.
    // kNames, 13 here, sizes the array.
    Office, Gaming, Copy, Paste, Cut, SelectAll, Undo, Save, DoubleClick, DoubleTap, CrouchJump,
    RapidFire, RecoilPull, kNames
};
using NameSet = std::array<const char*, kNames>;

// A set with fewer than kNames initializers still compiles and leaves its trailing entries null; a
// set with more does not compile.
const NameSet kEnglish = {"Office", "Gaming", "Copy", "Paste", "Cut", "Select all", "Undo", "Save",
                          "Double click", "Double tap W", "Crouch jump", "Rapid fire",
                          "Recoil pull"};

// The map is built once, at the first call. The returned reference points into it or to kEnglish,
// and both live for the whole program.
const NameSet& names(const std::string& code) {
    static const std::map<std::string, NameSet> sets = {
        {"CN", {"办公", "游戏", "复制", "粘贴", "剪切", "全选", "撤销", "保存", "双击", "连按W",
                "蹲跳", "连发", "压枪"}},
        {"CNTW", {"辦公", "遊戲", "複製", "貼上", "剪下", "全選", "復原", "儲存", "連按兩下",
                  "連按W", "蹲跳", "連發", "壓槍"}},
        {"DE", {"Büro", "Spiele", "Kopieren", "Einfügen", "Ausschneiden", "Alles auswählen",
                "Rückgängig", "Speichern", "Doppelklick", "W doppelt tippen", "Hocksprung",
                "Dauerfeuer", "Rückstoß ausgleichen"}},
        {"FR", {"Bureau", "Jeux", "Copier", "Coller", "Couper", "Tout sélectionner", "Annuler",
                "Enregistrer", "Double-clic", "Double appui W", "Saut accroupi", "Tir rapide",
                "Contrôle du recul"}},
        {"SP", {"Oficina", "Juegos", "Copiar", "Pegar", "Cortar", "Seleccionar todo", "Deshacer",
                "Guardar", "Doble clic", "Doble toque W", "Salto agachado", "Fuego rápido",
                "Control de retroceso"}},
        {"IT", {"Ufficio", "Giochi", "Copia", "Incolla", "Taglia", "Seleziona tutto", "Annulla",
                "Salva", "Doppio clic", "Doppio tocco W", "Salto accovacciato", "Fuoco rapido",
                "Controllo rinculo"}},
        {"RU", {"Офис", "Игры", "Копировать", "Вставить", "Вырезать", "Выделить всё", "Отменить",
                "Сохранить", "Двойной щелчок", "Двойное W", "Прыжок с приседом", "Быстрый огонь",
                "Контроль отдачи"}},
        {"UA", {"Офіс", "Ігри", "Копіювати", "Вставити", "Вирізати", "Виділити все", "Скасувати",
                "Зберегти", "Подвійне клацання", "Подвійне W", "Стрибок із присіданням",
                "Швидкий вогонь", "Контроль віддачі"}},
        {"PL", {"Biuro", "Gry", "Kopiuj", "Wklej", "Wytnij", "Zaznacz wszystko", "Cofnij", "Zapisz",
                "Dwuklik", "Podwójne W", "Skok z kucnięciem", "Szybki ogień", "Kontrola odrzutu"}},
        {"NL", {"Kantoor", "Games", "Kopiëren", "Plakken", "Knippen", "Alles selecteren",
                "Ongedaan maken", "Opslaan", "Dubbelklik", "Dubbel W", "Hurksprong", "Snelvuur",
                "Terugslag tegengaan"}},
        {"PO", {"Escritório", "Jogos", "Copiar", "Colar", "Cortar", "Selecionar tudo", "Anular",
                "Guardar", "Duplo clique", "Toque duplo W", "Salto agachado", "Disparo rápido",
                "Controlo de recuo"}},
        {"POBR", {"Escritório", "Jogos", "Copiar", "Colar", "Recortar", "Selecionar tudo",
                  "Desfazer", "Salvar", "Clique duplo", "Toque duplo W", "Pulo agachado",
                  "Tiro rápido", "Controle de recuo"}},
        {"JP", {"オフィス", "ゲーム", "コピー", "貼り付け", "切り取り", "すべて選択", "元に戻す",
                "保存", "ダブルクリック", "Wを2回押す", "しゃがみジャンプ", "連射", "リコイル制御"}},
        {"KR", {"사무", "게임", "복사", "붙여넣기", "잘라내기", "모두 선택", "실행 취소", "저장",
                "더블 클릭", "W 두 번 누르기", "앉아 점프", "연사", "반동 제어"}},
        {"CZ", {"Kancelář", "Hry", "Kopírovat", "Vložit", "Vyjmout", "Vybrat vše", "Zpět", "Uložit",
                "Dvojklik", "Dvojité W", "Skok s přikrčením", "Rychlá palba", "Kontrola zpětného rázu"}},
        {"SL", {"Kancelária", "Hry", "Kopírovať", "Vložiť", "Vystrihnúť", "Vybrať všetko", "Späť",
                "Uložiť", "Dvojklik", "Dvojité W", "Skok s prikrčením", "Rýchla paľba",
                "Kontrola spätného rázu"}},
        {"SE", {"Kontor", "Spel", "Kopiera", "Klistra in", "Klipp ut", "Markera allt", "Ångra",
                "Spara", "Dubbelklick", "Dubbeltryck W", "Hukhopp", "Snabbeld", "Rekylkontroll"}},
        {"DA", {"Kontor", "Spil", "Kopiér", "Sæt ind", "Klip", "Markér alt", "Fortryd", "Gem",
                "Dobbeltklik", "Dobbelttryk W", "Hukhop", "Hurtig ild", "Rekylkontrol"}},
        {"TU", {"Ofis", "Oyun", "Kopyala", "Yapıştır", "Kes", "Tümünü seç", "Geri al", "Kaydet",
                "Çift tıklama", "Çift W", "Çömelerek zıpla", "Hızlı atış", "Geri tepme kontrolü"}},
        {"AR", {"مكتب", "ألعاب", "نسخ", "لصق", "قص", "تحديد الكل", "تراجع", "حفظ", "نقر مزدوج",
                "ضغط مزدوج W", "قفزة مع انحناء", "إطلاق سريع", "التحكم في الارتداد"}},
        {"FA", {"اداری", "بازی", "کپی", "چسباندن", "برش", "انتخاب همه", "واگرد", "ذخیره",
                "دوبار کلیک", "دوبار زدن W", "پرش با خم شدن", "شلیک سریع", "کنترل لگد"}},
        {"TH", {"สำนักงาน", "เกม", "คัดลอก", "วาง", "ตัด", "เลือกทั้งหมด", "เลิกทำ", "บันทึก",
                "ดับเบิลคลิก", "กด W สองครั้ง", "กระโดดย่อ", "ยิงรัว", "คุมแรงถีบ"}},
    };
    // The Belgian folders use the Dutch texts.
    const std::string key = code == "NLBE" || code == "BILI" ? "NL" : code;
    // A code with no entry finds nothing and gets the English names; "EN" from mouseGroups is one
    // such code.
    const auto found = sets.find(key);
    return found != sets.end() ? found->second : kEnglish;
}

// The six Ctrl combinations shared by the keyboard and mouse Office groups; only their names
// follow the language.
std::vector<MacroDefinition> officeMacros(const NameSet& name) {
    return {combo(name[Copy], kLeftCtrl, 'C'), combo(name[Paste], kLeftCtrl, 'V'),
            combo(name[Cut], kLeftCtrl, 'X'),  combo(name[SelectAll], kLeftCtrl, 'A'),
            combo(name[Undo], kLeftCtrl, 'Z'), combo(name[Save], kLeftCtrl, 'S')};
}

} // namespace

// Returns two groups: Office with six macros, and Gaming with double click, double tap W and
// crouch jump. Both stay well under the twelve records a group file holds.
std::vector<GroupSpec> keyboardGroups(const std::string& languageCode) {
    // languageCode goes straight to names, so "NLBE" and "BILI" get Dutch and any unknown code
    // gets English.
    const NameSet& name = names(languageCode);
    return {{name[Office], officeMacros(name)},
            {name[Gaming],
             {doubleClick(name[DoubleClick], kKeyboardLeftButton), doubleTap(name[DoubleTap]),
              crouchJump(name[CrouchJump], true)}}};
}

std::vector<GroupSpec> mouseGroups(bool chinese) {
    // Trace: chinese true looks up "CN"; false looks up "EN", which the map lacks, so the English
    // names are used.
    const NameSet& name = names(chinese ? "CN" : "EN");
    // Holding the button fires again and again; letting go stops it.
    MacroDefinition rapidFire{name[RapidFire],
                        2,
                        1,
                        {keyStep(kMouseLeftButton, kDown, 20), keyStep(kMouseLeftButton, kUp, 40)}};
    // Fire while pulling the pointer down a little at a time.
    MacroDefinition recoil{name[RecoilPull], 0, 1, {keyStep(kMouseLeftButton, kDown, 30)}};
    // Four moves of distance 4 each pull the pointer 16 in all, 30 ms apart, while the button
    // stays down. The macro ends with six steps.
    for (int i = 0; i < 4; ++i)
        recoil.steps.push_back({KeySource::Move, 4, kMoveDown, 30});
    recoil.steps.push_back(keyStep(kMouseLeftButton, kUp, 20));
    // The mouse Gaming group has four macros: double click with the mouse's own button code,
    // crouch jump without the pause event, rapid fire and recoil pull.
    return {{name[Office], officeMacros(name)},
            {name[Gaming],
             {doubleClick(name[DoubleClick], kMouseLeftButton), crouchJump(name[CrouchJump], false),
              rapidFire, recoil}}};
}

// Eight macros whose order gives the function codes 31 to 38, so Copy is 31 and Lock screen is 38.
// Their names stay English whatever the language.
std::vector<MacroDefinition> constantMacros() {
    // Alt+F4 is built from Position steps only, since neither key is a letter, and it uses 15 ms
    // pauses instead of combo's 20.
    MacroDefinition closeWindow{"Close window",
                          0,
                          1,
                          {keyStep(kLeftAlt, kDown, 15), keyStep(kF4, kDown, 15),
                           keyStep(kF4, kUp, 15), keyStep(kLeftAlt, kUp, 15)}};
    // Unlike the Office group, this list has Find and no Cut or Save; the last two combinations
    // use kLeftGui as the modifier.
    return {combo("Copy", kLeftCtrl, 'C'),        combo("Paste", kLeftCtrl, 'V'),
            combo("Select all", kLeftCtrl, 'A'),  combo("Undo", kLeftCtrl, 'Z'),
            combo("Find", kLeftCtrl, 'F'),        closeWindow,
            combo("File manager", kLeftGui, 'E'), // opens the computer's folders
            combo("Lock screen", kLeftGui, 'L')};
}

} // namespace macrogen
