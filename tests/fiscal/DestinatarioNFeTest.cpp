// Who the recipient of an NF-e is for the ICMS: its indicator, the registration its document
// carries and whether it buys as a final consumer, from its registry and the nota's own-use mark.

#include "fiscal/invoicing/emission/DestinatarioNFe.h"

#include <gtest/gtest.h>

TEST(DestinatarioNFe, TheRegistrationAndTheOwnUseMarkDecide)
{
    // Being a final consumer does not follow from the indicator alone: a company without
    // registration is one at home but not abroad, while a person is one in both places. The
    // own-use mark makes a contributor or an exempt company a final consumer too.
    const struct
    {
        const char *caso, *pfPj, *ie;
        bool exterior, usoConsumo;
        TpcnindIEDest indicador;
        const char *ieDocumento;
        bool consumidorFinal;
    } casos[] = {
        {"pessoa", "F", "", false, false, inNaoContribuinte, "", true},
        {"pessoa com inscrição de produtor", "F", "123456", false, false, inNaoContribuinte, "", true},
        {"empresa sem IE", "J", "", false, false, inNaoContribuinte, "", true},
        {"empresa com IE em branco", "J", "   ", false, false, inNaoContribuinte, "", true},
        {"empresa isenta", "J", "ISENTO", false, false, inIsento, "", false},
        {"empresa isenta, grafia do cadastro", "J", " Isenta ", false, true, inIsento, "", true},
        {"contribuinte", "J", "110.042.490.114", false, false, inContribuinte, "110042490114", false},
        {"contribuinte para uso e consumo", "J", "110.042.490.114", false, true, inContribuinte,
         "110042490114", true},
        {"empresa no exterior", "J", "", true, false, inNaoContribuinte, "", false},
        {"empresa no exterior com IE", "J", "81234567", true, false, inNaoContribuinte, "", false},
        {"pessoa no exterior", "F", "", true, false, inNaoContribuinte, "", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // For example, " Isenta " is matched despite its spaces, case and ending, which gives
        // inIsento with no registration.
        const DestinatarioNFe d = ClassificarDestinatario(QString::fromUtf8(c.pfPj), QString::fromUtf8(c.ie),
                                                          c.exterior, c.usoConsumo);
        EXPECT_EQ(d.indIEDest, c.indicador);
        EXPECT_EQ(d.IE, QString::fromLatin1(c.ieDocumento));
        EXPECT_EQ(d.consumidorFinal, c.consumidorFinal);
    }
}
