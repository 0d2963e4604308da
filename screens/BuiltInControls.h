// The control classes this program has for each control type, for readers that make controls
// by type code.
#pragma once

class CVRKCtrlBase;

// A new control of the type's own class, or null for a type without one.
CVRKCtrlBase* CreateBuiltInControl(int type);
