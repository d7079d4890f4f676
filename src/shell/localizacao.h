#pragma once

// Brazilian Portuguese for the whole program: number and date conventions, and Qt's own
// texts (standard buttons read "Cancelar", "Sim", "Não"). False when Qt's translations are
// not installed (the qt6-translations-l10n package).
bool useBrazilianPortuguese();
