// Turns a screen type number into a new screen object. The factory starts with the screen
// types this program has; a creator registered for a type takes its place (null removes the
// type), and a number without a creator gives no screen. Nothing else in the model names the
// screen classes.
#pragma once

class CVRKScreenBase;

using ScreenCreator = CVRKScreenBase* (*)(bool whileInstalling);

// The screen type numbers run from 100 to 175 in steps of 5.
bool IsScreenTypeNumber(unsigned type);
// Registers the creator of one screen type; false for a number outside the type numbers.
bool RegisterScreenType(unsigned type, ScreenCreator creator);
// The creator of the type at present (null for none), so that a caller that registers its own
// can put it back.
ScreenCreator FindScreenCreator(unsigned type);
// A new screen of the type, or null when the type is unknown or not registered. The
// while-installing flag is for the progress screen that takes it; other creators ignore it.
CVRKScreenBase* CreateScreenObject(unsigned type, bool whileInstalling = false);
