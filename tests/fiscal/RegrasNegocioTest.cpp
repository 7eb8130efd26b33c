/*
 * Builds invoices that satisfy the business rules, changes some of their data, and compares the
 * error text left by validation with the rejection lines expected. Each table row takes the same
 * path: a fresh component is configured, notaCorreta adds an acceptable document, the row's lambda
 * alters it, validation runs, and the text is read back. The two larger tables compare the whole
 * text, order included, so a row that changes an amount must also adjust the totals and payments
 * that depend on it, or further lines would appear. The last test looks for just two rejections
 * within the text.
 */
#include "TucaNFeTestSupport.h"

#include <functional>

using namespace TucaNFeTest;

namespace {

// Fits rows that leave the NF-e's number at 57; a row that changes Ide.nNF, or uses the NFC-e,
// needs a header built from the document itself.
const QString kCabecalho57 = QStringLiteral("Erro(s) nas Regras de negócios da nota: 57\r\n");

// One row of a table: a correct document, the change that breaks it, and the lines that must
// result.
struct Caso
{
    // Goes to SCOPED_TRACE, so a failure inside the shared loop tells which row caused it.
    const char *nome;
    // Receives the configuration as well as the document, because a rule can depend on the
    // component's settings: the SCAN row leaves the note untouched and changes just the emission
    // form.
    std::function<void(TNFe &, TConfiguracoesNFe &)> quebrar;
    // Holds the lines without the header or line endings; the loop joins them with CRLF and adds
    // one more CRLF after the last.
    QStringList linhas;
    // Selects the document notaCorreta builds; rows that omit it get an NF-e.
    bool nfce = false;
};

// A component in homologation in São Paulo whose clock stands five minutes after the issue.
void configurar(TTucaNFe &nfe)
{
    nfe.Configuracoes().WebServices().SetUF(QStringLiteral("SP"));
    nfe.Configuracoes().WebServices().SetAmbiente(taHomologacao);
    // A fixed clock keeps the lateness rule independent of the day the test runs. Five minutes
    // after issue is accepted for the NFC-e, while the row that moves dEmi back another five makes
    // the gap ten minutes and expects rejection 704.
    nfe.setClock(emissao().addSecs(5 * 60));
}

// Adds a document that passes validation to the component's list and returns a reference to that
// entry, so the caller can spoil it in place before validating.
NotaFiscal &notaCorreta(TTucaNFe &nfe, bool nfce)
{
    NotaFiscal &nota = nfe.NotasFiscais().Add();
    TNFe &doc = nota.NFe();
    if (nfce) {
        preencherNFCe(doc);
        doc.Dest.indIEDest = inNaoContribuinte;
        doc.Total.ICMSTot.vTotTrib = c(7);
        // The access key must agree with the document's own fields, so the NFC-e gets one made for
        // model 65 and number 58 instead of the NF-e's kChave.
        doc.infNFe.ID = QLatin1String("NFe") + nfe_teste::chaveDe(65, 58);
    } else {
        preencherNFe(doc);
        doc.infNFe.ID = QLatin1String("NFe") + kChave;
    }
    return nota;
}

// Adds a second item to the one-item NF-e and doubles its totals to match, so that a row can test
// messages that name the item without also triggering the rules on sums.
void segundoItem(TNFe &doc)
{
    TDetCollectionItem &item = nfe_teste::novoItem(doc, QStringLiteral("Porca"));
    item.Prod.CFOP = QStringLiteral("6102");
    nfe_teste::icmsNormal(item.Imposto.ICMS, cst00, true);
    TICMSTot &t = doc.Total.ICMSTot;
    // Both items together: a base of 42 gives ICMS of 7.56 at 18 % and FCP of 0.84 at 2 %.
    t.vBC = c(42);
    t.vICMS = c(7.56);
    t.vFCP = c(0.84);
    t.vProd = c(42);
    t.vNF = c(42);
    t.vTotTrib = c(7);
    // The payment has to follow vNF from 21 to 42, or the note would be paid short.
    doc.pag[0].vPag = c(42);
}

} // namespace

// The baseline for the tables below: if an unaltered document failed here, their unexpected lines
// could come from the fixture and not from the row's change.
TEST(RegrasNegocio, CorrectNFeAndNFCePass)
{
    for (const bool nfce : {false, true}) {
        TTucaNFe nfe;
        configurar(nfe);
        NotaFiscal &nota = notaCorreta(nfe, nfce);
        EXPECT_TRUE(nota.ValidarRegrasdeNegocios()) << nota.ErroRegrasdeNegocios().toStdString();
        EXPECT_EQ(QString(), nota.ErroRegrasdeNegocios());
    }
    TTucaNFe vazio;
    // Starts with text in it so that validating an empty list must clear the string, not merely
    // leave it alone.
    QString erros = QStringLiteral("x");
    EXPECT_TRUE(vazio.NotasFiscais().ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(QString(), erros);
}

TEST(RegrasNegocio, BrokenDocumentsGiveTheAuthoritysLinesInOrder)
{
    const Caso casos[] = {
        {"número fora da chave",
         [](TNFe &d, TConfiguracoesNFe &) { d.Ide.nNF = 58; },
         {QStringLiteral("502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à "
                         "concatenação dos campos correspondentes")}},
        {"total da nota",
         [](TNFe &d, TConfiguracoesNFe &) {
             // The payment rises with the total, 25 against 25, so the sole disagreement left is
             // with the item's 21 and just 610 is reported.
             d.Total.ICMSTot.vNF = c(25);
             d.pag[0].vPag = c(25);
         },
         {QStringLiteral("610-Rejeição: Total da NF difere do somatório dos Valores compõe o "
                         "valor Total da NF.")}},
        {"NCM incompleto em dois itens",
         [](TNFe &d, TConfiguracoesNFe &) {
             segundoItem(d);
             // Codes of four and five digits are both incomplete, and the rule reports once per
             // item, in item order.
             d.Det[0].Prod.NCM = QStringLiteral("2202");
             d.Det[1].Prod.NCM = QStringLiteral("22021");
         },
         {QStringLiteral("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]"),
          QStringLiteral("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 2]")}},
        {"pagamentos menores que a NFC-e",
         [](TNFe &d, TConfiguracoesNFe &) {
             // With the change at zero, the payments alone are set against the total, and 17 in
             // the second one leaves them short.
             d.pag[1].vPag = c(17);
             d.pag.vTroco = c(0);
         },
         {QStringLiteral("865-Rejeição: Total dos pagamentos menor que o total da nota")},
         true},
        {"devolução paga com cartões",
         [](TNFe &d, TConfiguracoesNFe &) {
             d.Ide.finNFe = fnDevolucao;
             // The return names the note it refers to, so that the payments remain the row's one
             // fault.
             d.Ide.NFref.New()->refNFe = kChave2;
             d.pag.Clear();
             // Three payments of 7 add up to the note's 21, so the amounts agree; the same 871
             // line is expected three times because it is given per payment, not once per note.
             for (int i = 0; i < 3; ++i) {
                 TpagCollectionItem &p = *d.pag.New();
                 p.tPag = fpCartaoCredito;
                 p.vPag = c(7);
             }
         },
         {QStringLiteral("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a "
                         "opção Sem Pagamento"),
          QStringLiteral("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a "
                         "opção Sem Pagamento"),
          QStringLiteral("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a "
                         "opção Sem Pagamento")}},
        {"contingência SCAN configurada e nota normal",
         [](TNFe &, TConfiguracoesNFe &conf) { conf.Geral().SetFormaEmissao(teSCAN); },
         {QStringLiteral("571-Rejeição: Tipo de Emissão informado diferente de 3 para "
                         "contingência SCAN")}},
        {"parcelas fora de ordem",
         [](TNFe &d, TConfiguracoesNFe &) {
             d.Cobr.Fat.nFat = QStringLiteral("57");
             d.Cobr.Fat.vOrig = c(21);
             d.Cobr.Fat.vLiq = c(21);
             // Due dates fall 10, 5 and 20 days after issue. The second precedes the first and is
             // refused; the third is later than the second, so one line results. The three parcels
             // of 7 match the invoice's 21.
             const int prazos[] = {10, 5, 20};
             for (int i = 0; i < 3; ++i) {
                 TDupCollectionItem &dup = *d.Cobr.Dup.New();
                 dup.nDup = QStringLiteral("00%1").arg(i + 1);
                 dup.dVenc = emissao().addDays(prazos[i]);
                 dup.vDup = c(7);
             }
         },
         {QStringLiteral("867-Rejeição: Data de vencimento da parcela não informada ou menor que "
                         "a Data de vencimento da parcela anterior")}},
        {"NFC-e com reboque, vagão e transportador",
         [](TNFe &d, TConfiguracoesNFe &) {
             // The lambda fills trailer, wagon and carrier in that order, yet the lines come as
             // 754, 757, 758: their order belongs to the validator, not to the assignments.
             d.Transp.Reboque.New()->placa = QStringLiteral("ABC1234");
             d.Transp.vagao = QStringLiteral("V-1");
             d.Transp.Transporta.xNome = QStringLiteral("Transportes Ltda");
             d.Transp.Transporta.UF = QStringLiteral("SP");
         },
         {QStringLiteral("754-Rejeição: NFC-e com dados do Transportador"),
          QStringLiteral("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"),
          QStringLiteral("758-Rejeição: NFC-e com dados do Vagão de Transporte")},
         true},
        {"NFC-e emitida dez minutos antes",
         [](TNFe &d, TConfiguracoesNFe &) { d.Ide.dEmi = emissao().addSecs(-5 * 60); },
         {QStringLiteral("704-Rejeição: NFC-e com Data-Hora de emissão atrasada")},
         true},
        {"NFC-e com item fora do total",
         [](TNFe &d, TConfiguracoesNFe &) {
             // Leaving the second item out of the total means the sums must describe the first
             // alone: goods of 21 and approximate taxes of 3.5, half of the 7 set by notaCorreta.
             // The second payment is lowered too, so 774 stands by itself.
             d.Det[1].Prod.IndTot = itNaoSomaTotalNFe;
             d.Total.ICMSTot.vProd = c(21);
             d.Total.ICMSTot.vNF = c(21);
             d.Total.ICMSTot.vTotTrib = c(3.5);
             d.pag[1].vPag = c(6);
         },
         {QStringLiteral("774-Rejeição: NFC-e com indicador de item não participante do total "
                         "[nItem: 2]")},
         true},
        {"destinatário no exterior em município do Brasil",
         [](TNFe &d, TConfiguracoesNFe &) {
             // Everything else is moved abroad together, foreign identification, no IE, state EX
             // and an export CFOP, while cMun keeps its Brazilian code; that leaves 509 as the one
             // mismatch.
             d.Ide.idDest = doExterior;
             d.Dest.CNPJCPF.clear();
             d.Dest.idEstrangeiro = QStringLiteral("A123");
             d.Dest.indIEDest = inNaoContribuinte;
             d.Dest.IE.clear();
             d.Dest.EnderDest.UF = QStringLiteral("EX");
             d.Det[0].Prod.CFOP = QStringLiteral("7102");
         },
         {QStringLiteral("509-Rejeição: Informado código de município diferente de \"9999999\" "
                         "para operação com o exterior")}},
        // The recipient's registration follows its indicator.
        {"contribuinte sem IE",
         [](TNFe &d, TConfiguracoesNFe &) { d.Dest.IE.clear(); },
         {QStringLiteral("232-Rejeição: IE do destinatário não informada")}},
        {"isento com IE",
         [](TNFe &d, TConfiguracoesNFe &) { d.Dest.indIEDest = inIsento; },
         {QStringLiteral("791-Rejeição: NF-e com indicação de destinatário isento de IE, com a "
                         "informação da IE do destinatário")}},
        {"não contribuinte fora do consumidor final",
         [](TNFe &d, TConfiguracoesNFe &) {
             d.Dest.indIEDest = inNaoContribuinte;
             // Without this the IE would contradict the non-contributor indicator; cleared, it
             // leaves indFinal as the field that breaks the rule.
             d.Dest.IE.clear();
             d.Ide.indFinal = cfNao;
         },
         {QStringLiteral("696-Rejeição: Operação com não contribuinte deve indicar operação com "
                         "consumidor final")}},
        {"destinatário no exterior com IE",
         [](TNFe &d, TConfiguracoesNFe &) {
             d.Ide.idDest = doExterior;
             d.Dest.CNPJCPF.clear();
             d.Dest.idEstrangeiro = QStringLiteral("A123");
             d.Dest.indIEDest = inNaoContribuinte;
             d.Dest.EnderDest.UF = QStringLiteral("EX");
             // The counterpart of the earlier row abroad: here the municipality is right and the
             // IE is the field left behind, so 792 appears and 509 does not.
             d.Dest.EnderDest.cMun = 9999999;
             d.Det[0].Prod.CFOP = QStringLiteral("7102");
         },
         {QStringLiteral("792-Rejeição: Informada a IE do destinatário para operação com "
                         "destinatário no Exterior")}},
    };

    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new component per row keeps settings such as the SCAN emission form from reaching the
        // rows that follow.
        TTucaNFe nfe;
        configurar(nfe);
        NotaFiscal &nota = notaCorreta(nfe, caso.nfce);
        caso.quebrar(nota.NFe(), nfe.Configuracoes());
        EXPECT_FALSE(nota.ValidarRegrasdeNegocios());
        // Built after the lambda has run, because the header carries the document's current
        // number: the first row turns it into 58.
        const QString cabecalho = QStringLiteral("Erro(s) nas Regras de negócios da nota: ")
            + QString::number(nota.NFe().Ide.nNF) + QLatin1String("\r\n");
        EXPECT_EQ((cabecalho + caso.linhas.join(QLatin1String("\r\n")) + QLatin1String("\r\n"))
                      .toStdString(),
                  nota.ErroRegrasdeNegocios().toStdString());
    }
}

// Validating the list must fail when one document fails, and its text must hold that document's
// block without any header for the one that passed.
TEST(RegrasNegocio, ListGathersTheFailingDocuments)
{
    TTucaNFe nfe;
    configurar(nfe);
    notaCorreta(nfe, false);
    // The key still says 57, so changing the number alone is enough for rejection 502.
    notaCorreta(nfe, false).NFe().Ide.nNF = 58;
    QString erros;
    EXPECT_FALSE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    // The match is at the start of the text, which shows that nothing is put before the first
    // failing document's header.
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Erro(s) nas Regras de negócios da nota: 58\r\n502-")));
    EXPECT_FALSE(erros.contains(kCabecalho57));
}

// A value planted in an item is caught before sending, the item named, beside the total it
// throws off; a situation that carries no ICMS keeps it out of the totals as the authority does.
TEST(RegrasNegocio, EachItemsGroupsAreCheckedAgainstTheirRatesAndSituation)
{
    // Marks the checks whose messages carry no rejection number, as opposed to those that begin
    // with one.
    const QString b = QStringLiteral("Validação: ");
    const Caso casos[] = {
        {"ICMS do item fora da alíquota",
         [](TNFe &d, TConfiguracoesNFe &) { d.Det[0].Imposto.ICMS.vICMS = c(4.28); },
         {QStringLiteral("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]"),
          QStringLiteral("532-Rejeição: Total do ICMS difere do somatório dos itens")}},
        {"valor do produto fora da quantidade",
         [](TNFe &d, TConfiguracoesNFe &) { d.Det[0].Prod.vUnCom = 10.49; },
         {QStringLiteral("629-Rejeição: Valor do Produto difere do produto Valor Unitário de "
                         "Comercialização e Quantidade Comercial [nItem: 1]")}},
        // The exempt group carries neither the base nor the fund of the operation: the
        // authority adds none of them from the item.
        {"isento com base",
         [](TNFe &d, TConfiguracoesNFe &) { d.Det[0].Imposto.ICMS.CST = cst41; },
         {b + QStringLiteral("Situação tributária do ICMS não comporta base nem valor do ICMS da "
                             "operação própria [nItem: 1]"),
          b + QStringLiteral("Situação tributária do ICMS não comporta FCP da operação própria "
                             "[nItem: 1]"),
          QStringLiteral("531-Rejeição: Total da BC ICMS difere do somatório dos itens"),
          QStringLiteral("532-Rejeição: Total do ICMS difere do somatório dos itens"),
          QStringLiteral("861-Rejeição: Total do FCP difere do somatório dos itens")}},
        {"substituição sem o ICMS próprio descontado",
         [](TNFe &d, TConfiguracoesNFe &) {
             TICMS &i = d.Det[0].Imposto.ICMS;
             i.CST = cst10;
             i.modBCST = dbisMargemValorAgregado;
             i.pMVAST = c(40);
             // The base is 21 raised by the 40 % margin, 29.4. At 18 % that gives 5.29, from which
             // the item's own ICMS of 3.78 should be deducted, leaving 1.51; the row keeps the
             // full 5.29. Totals and payment include it, 21 + 5.29 = 26.29, so just the item's
             // line appears.
             i.vBCST = c(29.4);
             i.pICMSST = c(18);
             i.vICMSST = c(5.29);
             d.Total.ICMSTot.vBCST = c(29.4);
             d.Total.ICMSTot.vST = c(5.29);
             d.Total.ICMSTot.vNF = c(26.29);
             d.pag[0].vPag = c(26.29);
         },
         {b + QStringLiteral("Valor do ICMS ST difere do produto BC e Alíquota menos o ICMS "
                             "próprio [nItem: 1]")}},
        {"IPI, PIS e COFINS fora das alíquotas",
         [](TNFe &d, TConfiguracoesNFe &) {
             TImposto &i = d.Det[0].Imposto;
             // On a base of 21 the rates give 2.10 of IPI, 0.35 of PIS and 1.60 of COFINS, against
             // the 2.2, 0.4 and 1.7 stored.
             i.IPI.CST = ipi50;
             i.IPI.vBC = c(21);
             i.IPI.pIPI = c(10);
             i.IPI.vIPI = c(2.2);
             i.PIS.vBC = c(21);
             i.PIS.pPIS = c(1.65);
             i.PIS.vPIS = c(0.4);
             i.COFINS.vBC = c(21);
             i.COFINS.pCOFINS = c(7.6);
             i.COFINS.vCOFINS = c(1.7);
             TICMSTot &t = d.Total.ICMSTot;
             // The totals repeat the wrong item values, so the sums agree and the three item lines
             // stand alone. IPI is added to the note's total, 21 + 2.2 = 23.2, but PIS and COFINS
             // are not.
             t.vIPI = c(2.2);
             t.vPIS = c(0.4);
             t.vCOFINS = c(1.7);
             t.vNF = c(23.2);
             d.pag[0].vPag = c(23.2);
         },
         {b + QStringLiteral("Valor do IPI difere do produto BC e Alíquota [nItem: 1]"),
          b + QStringLiteral("Valor do PIS difere do produto BC e Alíquota [nItem: 1]"),
          b + QStringLiteral("Valor da COFINS difere do produto BC e Alíquota [nItem: 1]")}},
        {"mercadoria importada a 12 % entre estados",
         [](TNFe &d, TConfiguracoesNFe &) {
             // This row and the next test the rate against the origin from both sides: 12 % is
             // refused for foreign goods, and 4 % for goods whose origin is left national.
             d.Det[0].Imposto.ICMS.orig = oeEstrangeiraAdquiridaBrasil;
             d.Det[0].Imposto.ICMSUFDest.pICMSInterPart = c(100);
             d.Det[0].Imposto.ICMSUFDest.pICMSInter = c(12);
         },
         {QStringLiteral("697-Rejeição: Alíquota interestadual do ICMS com origem diferente do "
                         "previsto [nItem: 1]")}},
        {"mercadoria nacional a 4 % entre estados",
         [](TNFe &d, TConfiguracoesNFe &) {
             d.Det[0].Imposto.ICMSUFDest.pICMSInterPart = c(100);
             d.Det[0].Imposto.ICMSUFDest.pICMSInter = c(4);
         },
         {QStringLiteral("697-Rejeição: Alíquota interestadual do ICMS com origem diferente do "
                         "previsto [nItem: 1]")}},
        {"frete do documento sem as partes dos itens",
         [](TNFe &d, TConfiguracoesNFe &) {
             // The header is consistent with itself, 21 + 5 = 26, but no item carries freight.
             // Expecting 610 beside 535 shows that the note's total is recomputed from the items'
             // freight, not from the header's vFrete.
             d.Total.ICMSTot.vFrete = c(5);
             d.Total.ICMSTot.vNF = c(26);
             d.pag[0].vPag = c(26);
         },
         {QStringLiteral("535-Rejeição: Total do Frete difere do somatório dos itens"),
          QStringLiteral("610-Rejeição: Total da NF difere do somatório dos Valores compõe o "
                         "valor Total da NF.")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTucaNFe nfe;
        configurar(nfe);
        NotaFiscal &nota = notaCorreta(nfe, false);
        caso.quebrar(nota.NFe(), nfe.Configuracoes());
        EXPECT_FALSE(nota.ValidarRegrasdeNegocios());
        EXPECT_EQ((kCabecalho57 + caso.linhas.join(QLatin1String("\r\n")) + QLatin1String("\r\n"))
                      .toStdString(),
                  nota.ErroRegrasdeNegocios().toStdString());
    }
}

// A complementary note's one reference may name a model-1 note and a producer's note together:
// either one from another issuer or another state refuses it, whatever the other holds.
TEST(RegrasNegocio, AComplementaryNoteChecksBothNotesOfItsReference)
{
    const QString outroCnpj = QStringLiteral("11444777000161");
    const QString rejeicaoCnpj =
        QStringLiteral("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada");
    const QString rejeicaoUF =
        QStringLiteral("678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
    const struct
    {
        const char *nome;
        std::function<void(TNFrefCollectionItem &)> referencia;
        // Whether the issuer rejection (269) and the state rejection (678) must appear. Both
        // values are checked, so a false one demands that the line be absent.
        bool cnpj, uf;
    } casos[] = {
        {"nota modelo 1 e nota de produtor do próprio emitente em SP",
         [](TNFrefCollectionItem &r) {
             // State 35 and the issuer's own CNPJ agree with the note, in both references, so
             // neither rejection may appear.
             r.RefNF = {35, "1908", nfe_teste::kCNPJEmitente, 1, 1, 10};
             r.RefNFP.cUF = 35;
             r.RefNFP.CNPJCPF = nfe_teste::kCNPJEmitente;
             r.RefNFP.nNF = 11;
         },
         false, false},
        {"nota de produtor de outro emitente ao lado de uma nota modelo 1 correta",
         [&](TNFrefCollectionItem &r) {
             r.RefNF = {35, "1908", nfe_teste::kCNPJEmitente, 1, 1, 10};
             r.RefNFP.cUF = 35;
             r.RefNFP.CNPJCPF = outroCnpj;
             r.RefNFP.nNF = 11;
         },
         true, false},
        {"nota de produtor de outro estado ao lado de uma nota modelo 1 correta",
         [](TNFrefCollectionItem &r) {
             r.RefNF = {35, "1908", nfe_teste::kCNPJEmitente, 1, 1, 10};
             // The producer's note alone differs in state; a correct model-1 note beside it must
             // not hide that.
             r.RefNFP.cUF = 31;
             r.RefNFP.CNPJCPF = nfe_teste::kCNPJEmitente;
             r.RefNFP.nNF = 11;
         },
         false, true},
        {"nota modelo 1 de outro emitente e outro estado",
         [&](TNFrefCollectionItem &r) { r.RefNF = {41, "1908", outroCnpj, 1, 1, 10}; },
         true, true},
        {"só a nota de produtor, de outro emitente",
         [&](TNFrefCollectionItem &r) {
             // RefNF stays unfilled here, and its blank state must not count as a different one:
             // 269 is expected, 678 is not.
             r.RefNFP.cUF = 35;
             r.RefNFP.CNPJCPF = outroCnpj;
             r.RefNFP.nNF = 11;
         },
         true, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTucaNFe nfe;
        configurar(nfe);
        NotaFiscal &nota = notaCorreta(nfe, false);
        nota.NFe().Ide.finNFe = fnComplementar;
        caso.referencia(*nota.NFe().Ide.NFref.New());
        // The result is not asserted, since the row is judged by the two rejections alone,
        // whatever other lines the text may hold.
        nota.ValidarRegrasdeNegocios();
        const QString erros = nota.ErroRegrasdeNegocios();
        EXPECT_EQ(erros.contains(rejeicaoCnpj), caso.cnpj) << erros.toStdString();
        EXPECT_EQ(erros.contains(rejeicaoUF), caso.uf) << erros.toStdString();
    }
}
