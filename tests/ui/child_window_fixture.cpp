/*
 * Sets the language value on the splash form and fills the help form's text table, by id, with one
 * string from each pair in a fixed map, so that the child windows find the texts they look up by
 * number.
 */
#include "child_window_fixture.h"

#include <map>

namespace {
// The texts the child windows read, in both languages.
const std::map<int, std::pair<const char*, const char*>> kTexts = {
    {191, {"Not selected", "Не выбрано"}},
    {229, {"Настройки призрака: ", "Настройки призрака: "}},
    {231, {"The ghost is active", "Призрак используется"}},
    {232, {"The ghost is inactive", "Призрак не используется"}},
    {233, {"Around the clock", "Круглосуточно"}},
    {234, {"The ghost appears at any time", "Призрак появляется в любое время суток"}},
    {235, {"Only the night", "Только ночью"}},
    {239, {"Pre-set time", "В указанное время"}},
    {241, {"Randomly", "Когда захочет"}},
    {242, {"The ghost appears randomly", "Призрак появляется когда захочет"}},
    {311, {"Doorman", "Швейцар"}},
    {312, {"Открывает/закрывает двери\n\rИногда в самый неподходящий момент",
           "Открывает/закрывает двери\n\rИногда в самый неподходящий момент"}},
    {317, {"Postman", "Почтальон"}},
    {319, {"Pedestrian", "Пешеход"}},
    {332, {"Объемник в прихожей", "Объемник в прихожей"}},
    {333, {"Выключатель света", "Выключатель света"}},
    {339, {"Объемник в комнате", "Объемник в комнате"}},
    {351, {"Kind", "Добрый"}},
    {352, {"Evil", "Злой"}},
    {353, {"Merry", "Веселый"}},
    {354, {"Sad", "Грустный"}},
    {355, {"Low voice", "Тихий"}},
    {356, {"Loud", "Шумный"}},
    {357, {"Taciturn", "Молчун"}},
    {358, {"Talkative", "Болтун"}},
    {421, {"Never", "Никогда"}},
};
}  // namespace

// 0 picks the first string of each pair and any other value the second; for example,
// UseLanguage(1) sets Texts[191] to the second string of its pair.
void ChildWindows::UseLanguage(int languare)
{
    fmLogo->Languare = languare;
    // Only the ids in the map are written; other entries in Texts keep whatever they held, and
    // repeated calls overwrite instead of adding.
    for (const auto& [id, texts] : kTexts)
        fmHelp->Texts[id] = QString::fromUtf8(languare == 0 ? texts.first : texts.second);
}
