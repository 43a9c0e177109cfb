#include "mainwindow/frmRSA.h"

void frmRSA::mnuaboutaboutRSA_Click() {}
void frmRSA::mnuabouthelp_Click() {}
