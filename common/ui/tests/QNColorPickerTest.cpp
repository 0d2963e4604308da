/*
 * Walks one colour picker through a load, its default colour and two runs of the chooser, then
 * saves the value back. A list filled by colorChanged records the whole path, so the steps depend
 * on their order.
 */
#include "common/ui/QNColorPicker.h"

#include <gtest/gtest.h>

namespace {

TEST(QNColorPicker, OffersItsDefaultOrAChosenColourAndExchangesWindowsValues) {
    CQNColorPicker picker;
    picker.SetDefaultColor(0x808000);
    std::vector<COLORREF> changes;
    QObject::connect(&picker, &CQNColorPicker::colorChanged, [&](COLORREF c) { changes.push_back(c); });

    COLORREF value = 0x0000FF;
    CDataExchange load(false);
    DDX_ColorPicker(load, &picker, value);
    EXPECT_EQ(picker.GetColor(), 0x0000FFu);
    picker.ChooseDefault();
    EXPECT_EQ(picker.GetColor(), 0x808000u);

    std::optional<COLORREF> answer = 0x123456;
    COLORREF offered = 0;
    // The chooser is installed through the class, not the object, so the previous one is put back
    // after use.
    const auto previous = CQNColorPicker::InstallChooser([&](COLORREF current, QWidget*) {
        offered = current;
        return answer;
    });
    picker.ChooseOther();
    EXPECT_EQ(offered, 0x808000u);
    // An empty answer stands for a cancelled chooser: the colour stays 0x123456 and no fourth
    // change is recorded.
    answer.reset();
    picker.ChooseOther();
    CQNColorPicker::InstallChooser(previous);

    CDataExchange save(true);
    DDX_ColorPicker(save, &picker, value);
    EXPECT_EQ(value, 0x123456u);
    EXPECT_EQ(changes, (std::vector<COLORREF>{0x0000FF, 0x808000, 0x123456}));
}

} // namespace
