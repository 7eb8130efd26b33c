// The groups of the document INI after the items: totals, transport, billing, payments,
// additional information, export, purchase, sugar cane, technical responsible and the
// authorisation protocol.

#include "dfe/model/NFe.h"
#include "dfe/services/documents/NFeIniTabelas.h"
#include "platform/os/IniFile.h"

namespace NFeIni {

namespace {

// Builds a table whose rows tie the key names accepted on reading to a field of the model, with a
// default text and the key used on writing. The other builders here follow the same pattern, and
// both lerRodape and escreverRodape take their tables from them, so a key or field changed in a
// row changes both directions. The rows are bound to the object passed in, not to a copy of it:
// reading fills that object, and a table must not be used after it is gone.
Secao total(TICMSTot &t)
{
    // The second list names the same 23 keys as the rows but in another order: vICMSUFDest,
    // vICMSUFRemet and vFCPUFDest follow vFCP there, while the rows have them last. A total added
    // to the rows needs its key in that list too, or the two stop matching.
    return {{
        d4({"vBC", "BaseICMS"}, t.vBC),
        d4({"vICMS", "ValorICMS"}, t.vICMS),
        d4({"vICMSDeson"}, t.vICMSDeson),
        d4({"vFCP", "ValorFCP"}, t.vFCP),
        d4({"vBCST", "BaseICMSSubstituicao"}, t.vBCST),
        d4({"vST", "ValorICMSSubstituicao"}, t.vST),
        d4({"vFCPST", "ValorFCPST"}, t.vFCPST),
        d4({"vFCPSTRet", "ValorFCPSTRet"}, t.vFCPSTRet),
        d4({"vProd", "ValorProduto"}, t.vProd),
        d4({"vFrete", "ValorFrete"}, t.vFrete),
        d4({"vSeg", "ValorSeguro"}, t.vSeg),
        d4({"vDesc", "ValorDesconto"}, t.vDesc),
        d4({"vII", "ValorII"}, t.vII),
        d4({"vIPI", "ValorIPI"}, t.vIPI),
        d4({"vIPIDevol", "ValorIPIDevol"}, t.vIPIDevol),
        d4({"vPIS", "ValorPIS"}, t.vPIS),
        d4({"vCOFINS", "ValorCOFINS"}, t.vCOFINS),
        d4({"vOutro", "ValorOutrasDespesas"}, t.vOutro),
        d4({"vNF", "ValorNota"}, t.vNF),
        d4({"vTotTrib"}, t.vTotTrib),
        d4({"vFCPUFDest"}, t.vFCPUFDest),
        d4({"vICMSUFDest"}, t.vICMSUFDest),
        d4({"vICMSUFRemet"}, t.vICMSUFRemet),
    }, {"vBC", "vICMS", "vICMSDeson", "vFCP", "vICMSUFDest", "vICMSUFRemet", "vFCPUFDest",
        "vBCST", "vST", "vFCPST", "vFCPSTRet", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI",
        "vIPIDevol", "vPIS", "vCOFINS", "vOutro", "vNF", "vTotTrib"}};
}

// The first five service totals may also come from [Total], which wins.
Secao issqnTot(TISSQNtot &t)
{
    // The [Total] names carry their own suffixes, such as ValorPISISS beside the ValorPIS of the
    // goods totals, because both groups share that section and a common name would mix service tax
    // with goods tax. On writing, these values go under their short keys.
    return {{
        {{"vServ", "[Total]ValorServicos"}, decimal4(t.vServ), "0", "vServ"},
        {{"vBC", "[Total]ValorBaseISS"}, decimal4(t.vBC), "0", "vBC"},
        {{"vISS", "[Total]ValorISSQN"}, decimal4(t.vISS), "0", "vISS"},
        {{"vPIS", "[Total]ValorPISISS"}, decimal4(t.vPIS), "0", "vPIS"},
        {{"vCOFINS", "[Total]ValorCONFINSISS"}, decimal4(t.vCOFINS), "0", "vCOFINS"},
        {{"dCompet"}, dataHora(t.dCompet), "0", "dCompet"},
        d4({"vDeducao"}, t.vDeducao),
        d4({"vOutro"}, t.vOutro),
        d4({"vDescIncond"}, t.vDescIncond),
        d4({"vDescCond"}, t.vDescCond),
        d4({"vISSRet"}, t.vISSRet),
        {{"cRegTrib"}, codigo(t.cRegTrib, StrToRegTribISSQN, RegTribISSQNToStr), "1",
         "cRegTrib"},
    }, {}};
}

Secao retTrib(TretTrib &t)
{
    return {{
        d4({"vRetPIS"}, t.vRetPIS),
        d4({"vRetCOFINS"}, t.vRetCOFINS),
        d4({"vRetCSLL"}, t.vRetCSLL),
        d4({"vBCIRRF"}, t.vBCIRRF),
        d4({"vIRRF"}, t.vIRRF),
        d4({"vBCRetPrev"}, t.vBCRetPrev),
        d4({"vRetPrev"}, t.vRetPrev),
    }, {}};
}

// Flattens four parts of the transport group into one section: the freight mode, the carrier, the
// retained tax and the vehicle. Since they share one key space, UF is the carrier's state and the
// vehicle's goes under UFPlaca. Trailers and volumes repeat, so they have numbered sections of
// their own.
Secao transportador(TTransp &t)
{
    TTransporta &tr = t.Transporta;
    TretTransp &r = t.retTransp;
    return {{
        {{"modFrete", "FretePorConta"},
         codigo(t.modFrete, StrToModalidadeFrete, ModalidadeFreteToStr), "0", "modFrete"},
        {{"CNPJCPF"}, texto(tr.CNPJCPF), "", "CNPJCPF"},
        {{"xNome", "NomeRazao"}, texto(tr.xNome), "", "xNome"},
        {{"IE"}, texto(tr.IE), "", "IE"},
        {{"xEnder", "Endereco"}, texto(tr.xEnder), "", "xEnder"},
        {{"xMun", "Cidade"}, texto(tr.xMun), "", "xMun"},
        {{"UF"}, texto(tr.UF), "", "UF"},
        d4({"vServ", "ValorServico"}, r.vServ),
        d4({"vBCRet", "ValorBase"}, r.vBCRet),
        d4({"pICMSRet", "Aliquota"}, r.pICMSRet),
        d4({"vICMSRet", "Valor"}, r.vICMSRet),
        {{"CFOP"}, texto(r.CFOP), "", "CFOP"},
        {{"cMunFG", "CidadeCod"}, inteiro(r.cMunFG), "0", "cMunFG"},
        {{"Placa"}, texto(t.veicTransp.placa), "", "Placa"},
        {{"UFPlaca"}, texto(t.veicTransp.UF), "", "UFPlaca"},
        {{"RNTC"}, texto(t.veicTransp.RNTC), "", "RNTC"},
        {{"vagao"}, texto(t.vagao), "", "vagao"},
        {{"balsa"}, texto(t.balsa), "", "balsa"},
    }, {}};
}

Secao reboque(TreboqueCollectionItem &e)
{
    return {{
        {{"placa"}, texto(e.placa), "", "placa"},
        {{"UF"}, texto(e.UF), "", "UF"},
        {{"RNTC"}, texto(e.RNTC), "", "RNTC"},
    }, {}};
}

// The weights default to "0", but the quantity has an empty default and the strict integer
// conversion. Seals are not in this table; they are read and written by the loops that know the
// volume's number.
Secao volume(TVolCollectionItem &e)
{
    return {{
        {{"qVol", "Quantidade"}, inteiroEstrito(e.qVol), "", "qVol"},
        {{"esp", "Especie"}, texto(e.esp), "", "esp"},
        {{"Marca"}, texto(e.marca), "", "marca"},
        {{"nVol", "Numeracao"}, texto(e.nVol), "", "nVol"},
        {{"pesoL", "PesoLiquido"}, decimal4(e.pesoL), "0", "pesoL"},
        {{"pesoB", "PesoBruto"}, decimal4(e.pesoB), "0", "pesoB"},
    }, {}};
}

// One seal per section. The section name carries both the volume and the seal number, so the row
// itself needs no link to its volume.
Secao lacre(TLacresCollectionItem &e)
{
    return {{{{"nLacre"}, texto(e.nLacre), "", "nLacre"}}, {}};
}

Secao fatura(TFat &f)
{
    return {{
        {{"nFat", "Numero"}, texto(f.nFat), "", "nFat"},
        d4({"vOrig", "ValorOriginal"}, f.vOrig),
        d4({"vDesc", "ValorDesconto"}, f.vDesc),
        d4({"vLiq", "ValorLiquido"}, f.vLiq),
    }, {}};
}

// Numero here is the instalment's number; the same alias in the invoice table means the invoice's
// own. The section name keeps them apart.
Secao duplicata(TDupCollectionItem &e)
{
    return {{
        {{"nDup", "Numero"}, texto(e.nDup), "", "nDup"},
        {{"dVenc", "DataVencimento"}, data(e.dVenc), "0", "dVenc"},
        {{"vDup", "Valor"}, decimal4(e.vDup), "0", "vDup"},
    }, {}};
}

// Every payment section read sets the change of the whole group, so the last one counts.
// The card's brand: a key read says it was given (an absent key reads as 99, "others", not
// given); it is written where the document would write it.
Linha bandeira(TpagCollectionItem &e)
{
    Campo c = codigo(e.tBand, StrToBandeiraCartao, BandeiraCartaoToStr);
    // The original setter has to be copied before the next statement replaces it, because the
    // replacement calls it to do the real conversion.
    const auto definir = c.definir;
    // The flag is set only after the conversion has returned, so a conversion that throws leaves
    // the brand marked as not given. The closure holds a reference to the payment, so the row must
    // not outlive that entry.
    c.definir = [&e, definir](const QString &t, const QString &onde) {
        definir(t, onde);
        e.tBandInformada = true;
    };
    // The condition looks at the entry when it is called, not when the row is built. A payment
    // with a CNPJ gets its tBand written even if no brand was read; one with neither the flag nor
    // a CNPJ does not.
    return escritaSe([&e] { return e.tBandInformada || !e.CNPJ.isEmpty(); },
                     {{"tBand"}, c, "99", "tBand"});
}

// The change belongs to the payment group, so it comes in as a separate reference shared by the
// tables of all entries. With vTroco=5 in pag001 and no such key in pag002, the default "0" of the
// second section replaces the 5. Its row has an empty written key because escreverRodape writes
// the change itself, once, after the entries.
Secao pagamento(TpagCollectionItem &e, Currency &vTroco)
{
    return {{
        {{"tpag"}, codigo(e.tPag, StrToFormaPagamento, FormaPagamentoToStr), "", "tPag"},
        d4({"vPag"}, e.vPag),
        {{"indPag"}, codigo(e.indPag, StrToIndicadorPagamento, IndicadorPagamentoToStr), "0",
         "indPag"},
        {{"tpIntegra"}, codigo(e.tpIntegra, StrTotpIntegra, tpIntegraToStr), "", "tpIntegra"},
        {{"CNPJ"}, texto(e.CNPJ), "", "CNPJ"},
        bandeira(e),
        {{"cAut"}, texto(e.cAut), "", "cAut"},
        {{"vTroco"}, decimal4(vTroco), "0", ""},
    }, {}};
}

Secao dadosAdicionais(TInfAdic &i)
{
    return {{
        {{"infAdFisco", "Fisco"}, texto(i.infAdFisco), "", "infAdFisco"},
        {{"infCpl", "Complemento"}, texto(i.infCpl), "", "infCpl"},
    }, {}};
}

// Shared by the observation table and by the markers that detect observation sections, so a name
// accepted by one is accepted by the other.
const QStringList kCampoObservacao = {"xCampo", "Campo"};

// A template because taxpayer and fiscal observations are distinct types that both have xCampo and
// xTexto. It therefore cannot be passed by its bare name to escreverTodos, which would have no way
// to deduce the type.
template <typename Observacao>
Secao observacao(Observacao &e)
{
    return {{
        {kCampoObservacao, texto(e.xCampo), "", "xCampo"},
        {{"xTexto", "Texto"}, texto(e.xTexto), "", "xTexto"},
    }, {}};
}

Secao processo(TprocRefCollectionItem &e)
{
    return {{
        {{"nProc"}, texto(e.nProc), "", "nProc"},
        {{"indProc"}, codigo(e.indProc, StrToIndicadorProcesso, IndicadorProcessoToStr), "0",
         "indProc"},
    }, {}};
}

Secao exporta(TExporta &e)
{
    return {{
        {{"UFembarq"}, texto(e.UFembarq), "", "UFembarq"},
        {{"xLocEmbarq"}, texto(e.xLocEmbarq), "", "xLocEmbarq"},
        {{"UFSaidaPais"}, texto(e.UFSaidaPais), "", "UFSaidaPais"},
        {{"xLocExporta"}, texto(e.xLocExporta), "", "xLocExporta"},
        {{"xLocDespacho"}, texto(e.xLocDespacho), "", "xLocDespacho"},
    }, {}};
}

Secao compra(TCompra &c)
{
    return {{
        {{"xNEmp"}, texto(c.xNEmp), "", "xNEmp"},
        {{"xPed"}, texto(c.xPed), "", "xPed"},
        {{"xCont"}, texto(c.xCont), "", "xCont"},
    }, {}};
}

// Holds only the single values of the sugar cane group; daily supplies and deductions repeat and
// live in the forDia and deduc sections. The three quantities use the plain decimal conversion,
// unlike the money values.
Secao cana(TCana &c)
{
    return {{
        {{"safra"}, texto(c.safra), "", "safra"},
        {{"ref"}, texto(c.ref), "", "ref"},
        {{"qTotMes"}, decimal(c.qTotMes), "0", "qTotMes"},
        {{"qTotAnt"}, decimal(c.qTotAnt), "0", "qTotAnt"},
        {{"qTotGer"}, decimal(c.qTotGer), "0", "qTotGer"},
        d4({"vFor"}, c.vFor),
        d4({"vTotDed"}, c.vTotDed),
        d4({"vLiqFor"}, c.vLiqFor),
    }, {}};
}

Secao fornecimentoDiario(TForDiaCollectionItem &e)
{
    return {{
        {{"dia"}, inteiroEstrito(e.dia), "", "dia"},
        d4({"qtde"}, e.qtde),
    }, {}};
}

Secao deducao(TDeducCollectionItem &e)
{
    return {{
        {{"xDed"}, texto(e.xDed), "", "xDed"},
        d4({"vDed"}, e.vDed),
    }, {}};
}

Secao responsavelTecnico(TinfRespTec &r)
{
    return {{
        {{"CNPJ"}, texto(r.CNPJ), "", "CNPJ"},
        {{"xContato"}, texto(r.xContato), "", "xContato"},
        {{"email"}, texto(r.email), "", "email"},
        {{"fone"}, texto(r.fone), "", "fone"},
    }, {}};
}

// The rows have no keys to read from, only keys to write. The table serves escreverRodape alone;
// lerRodape does not load a protocol.
Secao protocolo(TProcNFe &p)
{
    return {{
        {{}, codigo(p.tpAmb, StrToTipoAmbiente, TipoAmbienteToStr), "", "tpAmb"},
        {{}, texto(p.verAplic), "", "verAplic"},
        {{}, texto(p.chNFe), "", "chNFe"},
        {{}, dataHora(p.dhRecbto), "", "dhRecbto"},
        {{}, texto(p.nProt), "", "nProt"},
        {{}, texto(p.digVal), "", "digVal"},
        {{}, inteiro(p.cStat), "", "cStat"},
        {{}, texto(p.xMotivo), "", "xMotivo"},
    }, {}};
}

// Writes one section per entry of a collection, numbered from 001.
template <typename Lista, typename Tabela>
void escreverTodos(IniFile &ini, const QString &nome, Lista &lista, Tabela tabela)
{
    // Entries count from zero and sections from one, so the first trailer goes to Reboque001. An
    // empty collection writes no section. The table function receives the live entry, since tables
    // bind to fields by reference.
    for (int i = 0; i < lista.Count(); ++i)
        escrever(ini, nome + numero(i + 1), tabela(lista[i]));
}

} // namespace

// Fills the footer groups of the note from the INI. Repeated groups add an entry with New() for
// each section found and nothing is cleared first, so a note that already has payments or volumes
// keeps them and gains the new ones.
void lerRodape(const IniFile &ini, TNFe &n)
{
    ler(ini, QStringLiteral("Total"), total(n.Total.ICMSTot));
    ler(ini, QStringLiteral("ISSQNtot"), issqnTot(n.Total.ISSQNtot));
    ler(ini, QStringLiteral("retTrib"), retTrib(n.Total.retTrib));
    TTransp &t = n.Transp;
    // The section may go by either of two names and the one to read is picked first;
    // escreverRodape uses only Transportador. The invoice and the additional information below
    // work the same way.
    ler(ini, nomeLido(ini, QStringLiteral("Transportador"), QStringLiteral("transp")),
        transportador(t));
    // The marker names the key by which a numbered section is recognised, here the plate. Where a
    // key has aliases, as with qVol and Quantidade below, the marker must list them all, or
    // sections written with the other name would be missed.
    lerSequencia(ini, QStringLiteral("Reboque"), QString(), QString(), marcador(ini, {"placa"}),
                 [&](const QString &s, int) { ler(ini, s, reboque(*t.Reboque.New())); });
    lerSequencia(ini, QStringLiteral("Volume"), QStringLiteral("vol"), QString(),
                 marcador(ini, {"qVol", "Quantidade"}), [&](const QString &s, int vvv) {
                     TVolCollectionItem &v = *t.Vol.New();
                     ler(ini, s, volume(v));
                     // Seals are searched with the volume's number as a prefix, so they are read
                     // inside the volume's callback, where that number is known. The third seal of
                     // volume 2 is Lacre002003. Each goes into the volume just created, not into
                     // the note.
                     lerSequencia(ini, QStringLiteral("lacres"), QStringLiteral("Lacre"),
                                  numero(vvv), marcador(ini, {"nLacre"}),
                                  [&](const QString &sl, int) {
                                      ler(ini, sl, lacre(*v.Lacres.New()));
                                  });
                 });
    ler(ini, nomeLido(ini, QStringLiteral("Fatura"), QStringLiteral("fat")), fatura(n.Cobr.Fat));
    lerSequencia(ini, QStringLiteral("Duplicata"), QStringLiteral("dup"), QString(),
                 marcador(ini, {"nDup", "Numero"}),
                 [&](const QString &s, int) { ler(ini, s, duplicata(*n.Cobr.Dup.New())); });
    lerSequencia(ini, QStringLiteral("pag"), QString(), QString(), marcador(ini, {"tpag"}),
                 [&](const QString &s, int) {
                     // The new entry supplies the fields of this payment, while the change goes
                     // straight to the group.
                     ler(ini, s, pagamento(*n.pag.New(), n.pag.vTroco));
                 });
    TInfAdic &a = n.InfAdic;
    ler(ini, nomeLido(ini, QStringLiteral("DadosAdicionais"), QStringLiteral("infAdic")),
        dadosAdicionais(a));
    // The numbered InfAdic sections hold taxpayer observations, whereas infAdic without a number
    // is the other name of DadosAdicionais above. The writer uses InfAdic001 and onwards.
    lerSequencia(ini, QStringLiteral("obsCont"), QStringLiteral("InfAdic"), QString(),
                 marcador(ini, kCampoObservacao),
                 [&](const QString &s, int) { ler(ini, s, observacao(*a.obsCont.New())); });
    lerSequencia(ini, QStringLiteral("obsFisco"), QString(), QString(),
                 marcador(ini, kCampoObservacao),
                 [&](const QString &s, int) { ler(ini, s, observacao(*a.obsFisco.New())); });
    lerSequencia(ini, QStringLiteral("procRef"), QString(), QString(), marcador(ini, {"nProc"}),
                 [&](const QString &s, int) { ler(ini, s, processo(*a.procRef.New())); });
    // Either state of departure makes the group: the writer writes both keys, one of them
    // empty.
    if (preenchido(ini, QStringLiteral("exporta"), {"UFSaidaPais"})
        || preenchido(ini, QStringLiteral("exporta"), {"UFembarq"}))
        ler(ini, QStringLiteral("exporta"), exporta(n.exporta));
    // Any one of the three keys is enough to read the group, which matches the test in
    // escreverRodape. Requiring xNEmp alone would drop purchases that have only an order or a
    // contract.
    const QString secaoCompra = QStringLiteral("compra");
    if (preenchido(ini, secaoCompra, {"xNEmp"}) || preenchido(ini, secaoCompra, {"xPed"})
        || preenchido(ini, secaoCompra, {"xCont"}))
        ler(ini, secaoCompra, compra(n.compra));
    ler(ini, QStringLiteral("cana"), cana(n.cana));
    lerSequencia(ini, QStringLiteral("forDia"), QString(), QString(), marcador(ini, {"dia"}),
                 [&](const QString &s, int) {
                     ler(ini, s, fornecimentoDiario(*n.cana.fordia.New()));
                 });
    lerSequencia(ini, QStringLiteral("deduc"), QString(), QString(), marcador(ini, {"xDed"}),
                 [&](const QString &s, int) { ler(ini, s, deducao(*n.cana.deduc.New())); });
    // Without keys in the section the model is left untouched. This test is wider than the
    // writer's, which asks for a non-blank CNPJ: a contact given without one is read but not
    // written back.
    if (ini.sectionHasKeys(QStringLiteral("infRespTec")))
        ler(ini, QStringLiteral("infRespTec"), responsavelTecnico(n.infRespTec));
}

// Writes the same groups from the same tables, plus the protocol. The note is taken by non-const
// reference because the tables bind to its fields for reading as well.
void escreverRodape(IniFile &ini, TNFe &n)
{
    escrever(ini, QStringLiteral("Total"), total(n.Total.ICMSTot));
    escrever(ini, QStringLiteral("ISSQNtot"), issqnTot(n.Total.ISSQNtot));
    escrever(ini, QStringLiteral("retTrib"), retTrib(n.Total.retTrib));
    TTransp &t = n.Transp;
    escrever(ini, QStringLiteral("Transportador"), transportador(t));
    escreverTodos(ini, QStringLiteral("Reboque"), t.Reboque, reboque);
    // Written as a loop of its own because the seals need their volume's number in the section
    // name: the first seal of the second volume goes to Lacre002001, the name under which
    // lerRodape looks for it.
    for (int i = 0; i < t.Vol.Count(); ++i) {
        TVolCollectionItem &v = t.Vol[i];
        escrever(ini, QStringLiteral("Volume") + numero(i + 1), volume(v));
        escreverTodos(ini, QStringLiteral("Lacre") + numero(i + 1), v.Lacres, lacre);
    }
    escrever(ini, QStringLiteral("Fatura"), fatura(n.Cobr.Fat));
    escreverTodos(ini, QStringLiteral("Duplicata"), n.Cobr.Dup, duplicata);
    // The lambda adds the group's change as second argument, since escreverTodos calls its table
    // function with the entry alone.
    escreverTodos(ini, QStringLiteral("pag"), n.pag,
                  [&n](TpagCollectionItem &e) { return pagamento(e, n.pag.vTroco); });
    // The change follows the last payment; without payments it lands in a section the
    // reader never visits.
    ini.writeString(QStringLiteral("pag") + numero(n.pag.Count()), QStringLiteral("vTroco"),
                    textoDecimal(n.pag.vTroco.toDouble()));
    TInfAdic &a = n.InfAdic;
    escrever(ini, QStringLiteral("DadosAdicionais"), dadosAdicionais(a));
    // The document's technical responsible goes with it, as the reader takes it.
    if (!n.infRespTec.CNPJ.trimmed().isEmpty())
        escrever(ini, QStringLiteral("infRespTec"), responsavelTecnico(n.infRespTec));
    // The lambda fixes the observation type, which the template's bare name would leave
    // undetermined.
    escreverTodos(ini, QStringLiteral("InfAdic"), a.obsCont,
                  [](TobsContCollectionItem &e) { return observacao(e); });
    escreverTodos(ini, QStringLiteral("ObsFisco"), a.obsFisco,
                  [](TobsFiscoCollectionItem &e) { return observacao(e); });
    escreverTodos(ini, QStringLiteral("procRef"), a.procRef, processo);
    // One of the two states must be filled, the same rule as on reading. An export group with only
    // the places of shipment or clearance is not written.
    if (!n.exporta.UFembarq.isEmpty() || !n.exporta.UFSaidaPais.isEmpty())
        escrever(ini, QStringLiteral("Exporta"), exporta(n.exporta));
    // A purchase group with an order or a contract and no commitment note is still one.
    if (!n.compra.xNEmp.isEmpty() || !n.compra.xPed.isEmpty() || !n.compra.xCont.isEmpty())
        escrever(ini, QStringLiteral("Compra"), compra(n.compra));
    // Unlike export and purchase, the sugar cane table is handed over without a test here, just as
    // the reader loads it without one.
    escrever(ini, QStringLiteral("cana"), cana(n.cana));
    escreverTodos(ini, QStringLiteral("forDia"), n.cana.fordia, fornecimentoDiario);
    escreverTodos(ini, QStringLiteral("deduc"), n.cana.deduc, deducao);
    escrever(ini, QStringLiteral("procNFe"), protocolo(n.procNFe));
}

} // namespace NFeIni
