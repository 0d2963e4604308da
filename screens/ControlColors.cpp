/*
 * Maps entries of a style's colour table, picked by STYLE_CLR constants, onto the fields of one
 * CCheckColors.
 */
#include "screens/ControlColors.h"

CCheckColors MakeCheckColors(const CStyleData& style) {
    CCheckColors colors;
    colors.fill = style.m_colors[STYLE_CLR_CTRL_BG];
    // The frame shares the control text colour, while text takes the body colour.
    colors.frame = style.m_colors[STYLE_CLR_CTRL_TEXT];
    colors.text = style.m_colors[STYLE_CLR_BODY_TEXT];
    colors.highlight = style.m_colors[STYLE_CLR_3DHIGHLIGHT];
    colors.light = style.m_colors[STYLE_CLR_3DLIGHT];
    colors.shadow = style.m_colors[STYLE_CLR_3DSHADOW];
    colors.darkShadow = style.m_colors[STYLE_CLR_3DDKSHADOW];
    colors.disabledText = style.m_colors[STYLE_CLR_DISABLED_TEXT];
    return colors;
}
