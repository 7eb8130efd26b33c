/*
 * Checks the invoice model in memory, with no XML or TXT involved: the values a new TNFe starts
 * with, the fuel text a vehicle gives for its code, and how lists own, copy and free their items.
 * New and Add hand back an item already in the list, so the tests fill it in place. Tracked counts
 * its instances in one static shared by both lists of the last block, so the expected counts
 * follow the order of adding, copying and deleting.
 */
#include "support/Printers.h"

#include "dfe/model/NFe.h"

#include <gtest/gtest.h>

namespace {

// Counts live instances, to see that lists free what they own exactly once.
struct Tracked
{
    // The copy constructor counts too: the one the language would supply would leave copies
    // uncounted, yet their destructors would still take one off.
    static inline int vivos = 0;
    Tracked() { ++vivos; }
    Tracked(const Tracked &) { ++vivos; }
    ~Tracked() { --vivos; }
};

} // namespace

TEST(NFeModel, ANewDocumentHasTheLayoutDefaults)
{
    TNFe nfe;
    EXPECT_EQ(nfe.infNFe.Versao(), 2.0);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
    nfe.infNFe.SetVersao(4);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"4.00\""));
    nfe.infNFe.SetVersao(3.1);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"3.10\""));
    // A negative version is not kept: it falls back to 2.0, and the 3.1 set before is gone.
    nfe.infNFe.SetVersao(-1);
    EXPECT_EQ(nfe.infNFe.Versao(), 2.0);

    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(nfe.Entrega.xPais, QString());
    EXPECT_EQ(nfe.pag.New()->indPag, ipNenhum);
    EXPECT_EQ(nfe.Det.New()->Prod.indEscala, ieNenhum);
    EXPECT_TRUE(nfe.Det[0].Prod.vProd.isZero());
    EXPECT_FALSE(nfe.Ide.dEmi.isValid());
    EXPECT_EQ(CMUN_EXTERIOR, 9999999);
    EXPECT_EQ(XMUN_EXTERIOR, QStringLiteral("EXTERIOR"));
    EXPECT_EQ(UF_EXTERIOR, QStringLiteral("EX"));
}

TEST(NFeModel, VehicleFuelDescription)
{
    TveicProd v;
    v.tpComb = QStringLiteral("02");
    EXPECT_EQ(v.CombDescricao(), QStringLiteral("02 - GASOLINA"));
    v.tpComb = QStringLiteral("18");
    EXPECT_EQ(v.CombDescricao(), QStringLiteral("18 - GASOLINA/ELETRICO"));
    // A code with no description comes back as it is, without a dash, so 19 gives 19 where 18
    // gives a full text.
    v.tpComb = QStringLiteral("X");
    EXPECT_EQ(v.CombDescricao(), QStringLiteral("X"));
    v.tpComb = QStringLiteral("19");
    EXPECT_EQ(v.CombDescricao(), QStringLiteral("19"));
}

TEST(NFeModel, ListsOwnTheirItemsAndAssignCopiesTheWholeTree)
{
    TNFe nfe;
    TDetCollectionItem *item = nfe.Det.New();
    item->Prod.cProd = QStringLiteral("P001");
    item->Prod.vProd = Currency::fromDouble(10.5);
    TDICollectionItem *di = item->Prod.DI.Add();
    di->nDi = QStringLiteral("2112345678");
    di->adi.New()->nAdicao = 1;
    nfe.Det.New()->Prod.cProd = QStringLiteral("P002");
    EXPECT_EQ(item->Prod.cProd, QStringLiteral("P001")); // still valid after growing
    nfe.Transp.Vol.New()->Lacres.New()->nLacre = QStringLiteral("L1");
    nfe.pag.vTroco = Currency::fromDouble(2.5);
    nfe.signature.DigestValue = QStringLiteral("abc=");
    nfe.procNFe.nProt = QStringLiteral("135");

    TNFe copia;
    copia.Assign(nfe);
    ASSERT_EQ(copia.Det.Count(), 2);
    EXPECT_EQ(copia.Det[0].Prod.DI[0].adi[0].nAdicao, 1);
    EXPECT_EQ(copia.Det[0].Prod.vProd, Currency::fromDouble(10.5));
    EXPECT_EQ(copia.Transp.Vol[0].Lacres[0].nLacre, QStringLiteral("L1"));
    EXPECT_EQ(copia.pag.vTroco, Currency::fromDouble(2.5));
    EXPECT_EQ(copia.signature.DigestValue, QStringLiteral("abc="));
    EXPECT_EQ(copia.procNFe.nProt, QStringLiteral("135"));
    // The copy owns items of its own.
    copia.Det[0].Prod.cProd = QStringLiteral("OUTRO");
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("P001"));

    // The items behind the deleted one move up: P002 goes from index 1 to 0.
    nfe.Det.Delete(0);
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("P002"));
    nfe.Det.Clear();
    EXPECT_EQ(nfe.Det.Count(), 0);

    {
        OwningList<Tracked> lista;
        lista.New();
        lista.Add();
        OwningList<Tracked> outra = lista;
        // Two items in lista and their two copies in outra make 4; deleting one from lista leaves
        // 3, as outra holds its own.
        EXPECT_EQ(Tracked::vivos, 4);
        lista.Delete(0);
        EXPECT_EQ(Tracked::vivos, 3);
    }
    EXPECT_EQ(Tracked::vivos, 0);
}
