#include "convert/util_image.h"

#include "console/text.h"
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

// Not built yet: the key wait keeps the menu flow as it will be.
void LoadListingToUtilImage(State& s) { WaitForKey(s); }

void ShowCodeAddresses(State& s, int32_t loadAddress, int32_t endAddress) {
  Console& con = s.console;
  con.PrintLine(" L'adresse d'implantation du programme");
  con.PrintLine(" en langage machine est : #" + HexText32(loadAddress) + ",");
  con.PrintLine("   l'adresse de fin est : #" + HexText32(endAddress));
  con.PrintLine(" Veuillez noter ces informations, utiles pour la sauvegarde,");
  con.PrintLine(" après transfert dans l'émulateur MESS."_cp);
}

}  // namespace dai
