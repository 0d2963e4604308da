// The design program's icon, drawn rather than read from a file so that no data folder can be
// missing it: every window of the program shows it in its caption and on the task bar.
#pragma once

#include <QIcon>

QIcon DesignProgramIcon();
