// The INI form of a CF-e sale: sections for the identification, issuer, buyer, delivery,
// each item and its tax groups, totals, payments and observations. Most keys have the
// layout's tag name and a descriptive alias; the alias read last wins.

#include "fiscal/printing/sat/CFe.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/messages/MessageSupport.h"
#include "platform/os/IniFile.h"

#include <optional>

namespace C = CFeSat;

namespace {

// Default passed to a lookup so that an absent key can be told from one that holds text. A key
// whose value is literally this word is treated as absent too.
const QString kFim = QStringLiteral("FIM");

// Reads typed values from the INI text through lists of alternative keys. The methods that take a
// field use its present value as the default, so an absent key leaves it alone; those that return
// a value take the default from the caller. Lookups that find nothing raise no error here.
class LeitorIni
{
public:
    explicit LeitorIni(const IniFile &ini) : m_ini(ini) {}

    // The keys in order, each read with the result of the ones before as its default.
    QString texto(const QString &secao, const QStringList &chaves, const QString &padrao) const
    {
        // With {cProd, Codigo}, a section holding cProd=10 and Codigo=20 gives 20, and one holding
        // only cProd gives 10. Swapping the keys in a call therefore changes which one wins.
        QString v = padrao;
        for (const QString &chave : chaves)
            if (const auto lido = m_ini.readValue(secao, chave))
                v = *lido;
        return v;
    }
    void lerTexto(const QString &secao, const QStringList &chaves, QString &campo) const
    {
        // The field is both default and target, which is what preserves issuer data that the INI
        // does not repeat.
        campo = texto(secao, chaves, campo);
    }
    // The text of the last key present, if any.
    std::optional<QString> presente(const QString &secao, const QStringList &chaves) const
    {
        // Starts without a value, so the caller can skip an assignment altogether instead of
        // inventing a default.
        std::optional<QString> v;
        for (const QString &chave : chaves)
            if (const auto lido = m_ini.readValue(secao, chave))
                v = lido;
        return v;
    }
    // A decimal: absent keeps the value, an empty or invalid text gives 0.
    void decimal(const QString &secao, const QStringList &chaves, Currency &campo) const
    {
        if (const auto t = presente(secao, chaves))
            campo = Currency::fromString(*t);
    }
    // The text passes through Currency even though the field is a double, so a unit price keeps at
    // most four decimal places.
    void decimal(const QString &secao, const QStringList &chaves, double &campo) const
    {
        if (const auto t = presente(secao, chaves))
            campo = Currency::fromString(*t).toDouble();
    }
    int inteiro(const QString &secao, const QStringList &chaves, int padrao) const
    {
        int v = padrao;
        // Each key is read with the running value as its default, which gives the same
        // last-key-wins rule as texto.
        for (const QString &chave : chaves)
            v = m_ini.readInteger(secao, chave, v);
        return v;
    }
    void lerInteiro(const QString &secao, const QStringList &chaves, int &campo) const
    {
        campo = inteiro(secao, chaves, campo);
    }
    // Turns the field's present value into its code text to serve as the default, so with no key
    // present the value makes a round trip through both converters. The two functions must
    // therefore be inverses of each other.
    template <typename E>
    void codigo(const QString &secao, const QStringList &chaves, E &campo,
                E (*de)(bool &, const QString &), QString (*para)(E)) const
    {
        bool ok = false;
        // The converter's success flag is not looked at: an unknown code stores whatever the
        // converter returns for it.
        campo = de(ok, texto(secao, chaves, para(campo)));
    }
    // For fields of newly made items, where the default is a code given by the caller and not the
    // field's own value.
    template <typename E>
    E codigo(const QString &secao, const QStringList &chaves, const QString &padrao,
             E (*de)(bool &, const QString &)) const
    {
        bool ok = false;
        return de(ok, texto(secao, chaves, padrao));
    }
    bool existe(const QString &secao, const QString &chave) const
    {
        return m_ini.valueExists(secao, chave);
    }
    bool secaoExiste(const QString &secao) const { return m_ini.sectionExists(secao); }

private:
    // Held by reference, so the IniFile has to outlive this reader; LoadFromIni keeps both as
    // locals in that order.
    const IniFile &m_ini;
};

// Builds the numeric suffix of section names: 1 gives "001" and 12 gives "012". Longer numbers are
// not cut, so 1000 stays "1000".
QString numero(int n)
{
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

// Returns the date at time zero, or atual when the text is not a date in day/month/year order.
QDateTime lerData(const QString &texto, const QDateTime &atual)
{
    // Keeps what precedes the first blank, so "05/03/2024 14:30:00" is read as 05/03/2024 and its
    // time is dropped.
    const QString t = texto.trimmed().section(QLatin1Char(' '), 0, 0);
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // Second attempt for days and months without a leading zero, such as "5/3/2024".
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : atual;
}

// Tries the patterns from the fullest to the shortest, so "14:30" is accepted as 14:30:00. The
// result sits on the zero date, the same shape that hEmi returns.
QDateTime lerHora(const QString &texto, const QDateTime &atual)
{
    const QString t = texto.trimmed();
    QTime h = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("HH:mm"));
    return h.isValid() ? QDateTime(fiscalZeroDate(), h) : atual;
}

// Reads the identification, issuer, buyer and delivery sections. Identification and issuer fields
// keep their value when a key is absent, which suits data that stays the same from sale to sale;
// buyer fields are replaced in any case.
void lerCabecalho(const LeitorIni &r, TCFe &cfe)
{
    // Has to be read before lerRodape, which uses this version to decide where the fiscal notes
    // are stored.
    r.decimal(QStringLiteral("infCFe"), {QStringLiteral("versao")}, cfe.infCFe.versaoDadosEnt);

    const QString id = QStringLiteral("Identificacao");
    C::Tide &ide = cfe.ide;
    // The state comes from the issuer's section, with the state already in ide as the default. Its
    // code then serves as the default for cUF: UF=SP gives 35 unless the identification section
    // names a cUF of its own.
    const QString uf = r.texto(QStringLiteral("Emitente"), {QStringLiteral("UF")},
                               CodigoUFToUF(ide.cUF));
    ide.cUF = r.inteiro(id, {QStringLiteral("cUF")}, UFToCodigoUF(uf));
    r.lerInteiro(id, {QStringLiteral("cNF"), QStringLiteral("Codigo")}, ide.cNF);
    r.lerInteiro(id, {QStringLiteral("mod"), QStringLiteral("Modelo")}, ide.modelo);
    r.lerInteiro(id, {QStringLiteral("nserieSAT")}, ide.nserieSAT);
    // nCFe is the later key, so it beats nNF when both are there.
    r.lerInteiro(id, {QStringLiteral("nNF"), QStringLiteral("nCFe")}, ide.nCFe);
    // Only the date is taken, even from dhEmi; the time of day comes from the hEmi key below.
    // SetdEmi keeps the time already held.
    if (const auto t = r.presente(id, {QStringLiteral("dhEmi"), QStringLiteral("dEmi"),
                                       QStringLiteral("Emissao")}))
        ide.SetdEmi(lerData(*t, ide.dEmi()));
    if (const auto t = r.presente(id, {QStringLiteral("hEmi")}))
        ide.SethEmi(lerHora(*t, ide.hEmi()));
    r.lerInteiro(id, {QStringLiteral("cDV")}, ide.cDV);
    r.codigo(id, {QStringLiteral("tpAmb")}, ide.tpAmb, StrToTipoAmbiente, TipoAmbienteToStr);
    r.lerTexto(id, {QStringLiteral("CNPJ")}, ide.CNPJ);
    r.lerTexto(id, {QStringLiteral("signAC")}, ide.signAC);
    r.lerTexto(id, {QStringLiteral("assinaturaQRCODE")}, ide.assinaturaQRCODE);
    r.lerInteiro(id, {QStringLiteral("numeroCaixa")}, ide.numeroCaixa);

    const QString em = QStringLiteral("Emitente");
    C::TEmit &emitente = cfe.Emit;
    // The more specific CNPJ key is read last and overrides CNPJCPF.
    r.lerTexto(em, {QStringLiteral("CNPJCPF"), QStringLiteral("CNPJ")}, emitente.CNPJ);
    r.lerTexto(em, {QStringLiteral("xNome"), QStringLiteral("Razao")}, emitente.xNome);
    r.lerTexto(em, {QStringLiteral("xFant"), QStringLiteral("Fantasia")}, emitente.xFant);
    r.lerTexto(em, {QStringLiteral("IE")}, emitente.IE);
    r.lerTexto(em, {QStringLiteral("IM")}, emitente.IM);
    r.codigo(em, {QStringLiteral("cRegTrib")}, emitente.cRegTrib, StrToRegTrib, RegTribToStr);
    r.codigo(em, {QStringLiteral("cRegTribISSQN")}, emitente.cRegTribISSQN, StrToRegTribISSQN,
             RegTribISSQNToStr);
    r.codigo(em, {QStringLiteral("indRatISSQN")}, emitente.indRatISSQN, StrToindRatISSQN,
             indRatISSQNToStr);
    C::TenderEmit &e = emitente.EnderEmit;
    r.lerTexto(em, {QStringLiteral("xLgr"), QStringLiteral("Logradouro")}, e.xLgr);
    r.lerTexto(em, {QStringLiteral("nro"), QStringLiteral("Numero")}, e.nro);
    r.lerTexto(em, {QStringLiteral("xCpl"), QStringLiteral("Complemento")}, e.xCpl);
    r.lerTexto(em, {QStringLiteral("xBairro"), QStringLiteral("Bairro")}, e.xBairro);
    r.lerTexto(em, {QStringLiteral("xMun"), QStringLiteral("Cidade")}, e.xMun);
    r.lerInteiro(em, {QStringLiteral("CEP")}, e.CEP);

    const QString de = QStringLiteral("Destinatario");
    // The default is an empty text and not the present value, so a buyer left from an earlier load
    // does not carry over to a sale that names none. CNPJ, the last key, wins over the other two.
    cfe.Dest.CNPJCPF = r.texto(de, {QStringLiteral("CPF"), QStringLiteral("CNPJCPF"),
                                    QStringLiteral("CNPJ")}, QString());
    cfe.Dest.xNome = r.texto(de, {QStringLiteral("xNome"), QStringLiteral("NomeRazao")},
                             QString());

    const QString en = QStringLiteral("Entrega");
    // The street decides whether there is a delivery address. Without it the other delivery keys
    // are ignored and Entrega stays as it was.
    if (!r.texto(en, {QStringLiteral("xLgr")}, QString()).isEmpty()) {
        C::TEntrega &ent = cfe.Entrega;
        ent.xLgr = r.texto(en, {QStringLiteral("xLgr")}, QString());
        ent.nro = r.texto(en, {QStringLiteral("nro")}, QString());
        ent.xCpl = r.texto(en, {QStringLiteral("xCpl")}, QString());
        ent.xBairro = r.texto(en, {QStringLiteral("xBairro")}, QString());
        ent.xMun = r.texto(en, {QStringLiteral("xMun")}, QString());
        ent.UF = r.texto(en, {QStringLiteral("UF")}, QString());
    }
}

// The presence rule of the substitution groups: a base or a quantity, by alias or by tag.
bool temBaseOuQuantidade(const LeitorIni &r, const QString &secao)
{
    // Tests presence and not the amount, so vBC=0 is enough to have the group read.
    return r.existe(secao, QStringLiteral("ValorBase")) || r.existe(secao, QStringLiteral("Quantidade"))
        || r.existe(secao, QStringLiteral("vBC")) || r.existe(secao, QStringLiteral("qBCProd"));
}

// Reads the tax sections of one item, where n is its three-digit number: item 2 uses ICMS002,
// PIS002 and so on. Each group has its own presence test, and a group that fails it keeps the
// values it already has.
void lerImpostos(const LeitorIni &r, const QString &n, C::TImposto &imp)
{
    const QString icms = QStringLiteral("ICMS") + n;
    // Either code is enough to accept the group, which covers issuers under the normal regime
    // (CST) and under Simples Nacional (CSOSN).
    if (r.texto(icms, {QStringLiteral("CSOSN"), QStringLiteral("CST")}, kFim) != kFim) {
        imp.ICMS.orig = r.codigo(icms, {QStringLiteral("orig"), QStringLiteral("Origem")},
                                 QStringLiteral("0"), StrToOrigemMercadoria);
        // Both codes are filled whichever was given: a section with only CSOSN still gets CST 00.
        imp.ICMS.CST = r.codigo(icms, {QStringLiteral("CST")}, QStringLiteral("00"), StrToCSTIcms);
        imp.ICMS.CSOSN = r.codigo(icms, {QStringLiteral("CSOSN")}, QString(), StrToCSOSNIcms);
        r.decimal(icms, {QStringLiteral("pICMS"), QStringLiteral("Aliquota")}, imp.ICMS.pICMS);
        r.decimal(icms, {QStringLiteral("vICMS"), QStringLiteral("Valor")}, imp.ICMS.vICMS);
    }

    const QString pis = QStringLiteral("PIS") + n;
    // The CST key is required here; a section with only a base and a rate is not read.
    if (r.existe(pis, QStringLiteral("CST"))) {
        imp.PIS.CST = r.codigo(pis, {QStringLiteral("CST")}, QStringLiteral("01"), StrToCstPis);
        r.decimal(pis, {QStringLiteral("vBC"), QStringLiteral("ValorBase")}, imp.PIS.vBC);
        r.decimal(pis, {QStringLiteral("pPIS"), QStringLiteral("Aliquota")}, imp.PIS.pPIS);
        r.decimal(pis, {QStringLiteral("qBCProd"), QStringLiteral("Quantidade")}, imp.PIS.qBCProd);
        r.decimal(pis, {QStringLiteral("vAliqProd"), QStringLiteral("ValorAliquota")},
                  imp.PIS.vAliqProd);
        r.decimal(pis, {QStringLiteral("vPIS"), QStringLiteral("Valor")}, imp.PIS.vPIS);
    }

    const QString pisst = QStringLiteral("PISST") + n;
    // Substitution groups have no CST, so a base or a quantity marks their presence. Their rate
    // aliases also differ from those of PIS: AliquotaPerc for the percentage and AliquotaValor for
    // the amount per unit.
    if (temBaseOuQuantidade(r, pisst)) {
        r.decimal(pisst, {QStringLiteral("vBC"), QStringLiteral("ValorBase")}, imp.PISST.vBc);
        r.decimal(pisst, {QStringLiteral("pPis"), QStringLiteral("AliquotaPerc")}, imp.PISST.pPis);
        r.decimal(pisst, {QStringLiteral("qBCProd"), QStringLiteral("Quantidade")},
                  imp.PISST.qBCProd);
        r.decimal(pisst, {QStringLiteral("vAliqProd"), QStringLiteral("AliquotaValor")},
                  imp.PISST.vAliqProd);
        r.decimal(pisst, {QStringLiteral("vPIS"), QStringLiteral("ValorPISST")}, imp.PISST.vPIS);
    }

    const QString cofins = QStringLiteral("COFINS") + n;
    // Follows the same rule as PIS: no CST key, no group.
    if (r.existe(cofins, QStringLiteral("CST"))) {
        imp.COFINS.CST = r.codigo(cofins, {QStringLiteral("CST")}, QStringLiteral("01"),
                                  StrToCstCofins);
        r.decimal(cofins, {QStringLiteral("vBC"), QStringLiteral("ValorBase")}, imp.COFINS.vBC);
        r.decimal(cofins, {QStringLiteral("pCOFINS"), QStringLiteral("Aliquota")},
                  imp.COFINS.pCOFINS);
        r.decimal(cofins, {QStringLiteral("qBCProd"), QStringLiteral("Quantidade")},
                  imp.COFINS.qBCProd);
        r.decimal(cofins, {QStringLiteral("vAliqProd"), QStringLiteral("ValorAliquota")},
                  imp.COFINS.vAliqProd);
        r.decimal(cofins, {QStringLiteral("vCOFINS"), QStringLiteral("Valor")},
                  imp.COFINS.vCOFINS);
    }

    const QString cofinsst = QStringLiteral("COFINSST") + n;
    // Same presence test as PISST, on the section COFINSST plus the item number.
    if (temBaseOuQuantidade(r, cofinsst)) {
        r.decimal(cofinsst, {QStringLiteral("vBC"), QStringLiteral("ValorBase")},
                  imp.COFINSST.vBC);
        r.decimal(cofinsst, {QStringLiteral("pCOFINS"), QStringLiteral("AliquotaPerc")},
                  imp.COFINSST.pCOFINS);
        r.decimal(cofinsst, {QStringLiteral("qBCProd"), QStringLiteral("Quantidade")},
                  imp.COFINSST.qBCProd);
        r.decimal(cofinsst, {QStringLiteral("vAliqProd"), QStringLiteral("AliquotaValor")},
                  imp.COFINSST.vAliqProd);
        r.decimal(cofinsst, {QStringLiteral("vCOFINS"), QStringLiteral("ValorCOFINSST")},
                  imp.COFINSST.vCOFINS);
    }

    const QString issqn = QStringLiteral("ISSQN") + n;
    // The section's existence alone is enough, with no particular key required.
    if (r.secaoExiste(issqn)) {
        C::TISSQN &iss = imp.ISSQN;
        r.decimal(issqn, {QStringLiteral("vDeducISSQN")}, iss.vDeducISSQN);
        r.decimal(issqn, {QStringLiteral("vBC"), QStringLiteral("ValorBase")}, iss.vBC);
        r.decimal(issqn, {QStringLiteral("vAliq"), QStringLiteral("Aliquota")}, iss.vAliq);
        r.decimal(issqn, {QStringLiteral("vISSQN"), QStringLiteral("ValorISSQN")}, iss.vISSQN);
        iss.cMunFG = r.inteiro(issqn, {QStringLiteral("cMunFG"),
                                       QStringLiteral("MunicipioFatoGerador")}, 0);
        r.lerTexto(issqn, {QStringLiteral("cListServ"), QStringLiteral("CodigoServico")},
                iss.cListServ);
        r.lerTexto(issqn, {QStringLiteral("cServTribMun")}, iss.cServTribMun);
        // Absent means 0, and 1 or more marks the item as a service, so an ISSQN section without
        // this key does not make it one.
        iss.cNatOp = r.inteiro(issqn, {QStringLiteral("cNatOp")}, 0);
        iss.indIncFisc = r.codigo(issqn, {QStringLiteral("indIncFisc")}, QStringLiteral("0"),
                                  StrToindIncentivo);
    }
}

// Reads Produto001, Produto002 and so on, adding one item for each, and stops at the first number
// that has no product code. Numbers must be consecutive: with 001 and 003 present, only 001 is
// read.
void lerItens(const LeitorIni &r, TCFe &cfe)
{
    for (int i = 1;; ++i) {
        const QString n = numero(i);
        const QString sec = QStringLiteral("Produto") + n;
        // Either key name keeps the loop going; the end marker comes back only when both are
        // absent or the code itself is that word.
        if (r.texto(sec, {QStringLiteral("cProd"), QStringLiteral("Codigo")}, kFim) == kFim)
            break;
        C::TDetCollectionItem *item = cfe.Det.New();
        // Takes the section number, so an nItem key in the INI has no effect.
        item->nItem = i;
        C::TProd &p = item->Prod;
        // Shorthand for this item's section with an empty default.
        const auto texto = [&](const QStringList &chaves) { return r.texto(sec, chaves, QString()); };
        item->infAdProd = texto({QStringLiteral("infAdProd")});
        p.cProd = texto({QStringLiteral("cProd"), QStringLiteral("Codigo")});
        p.cEAN = texto({QStringLiteral("cEAN"), QStringLiteral("EAN")});
        p.xProd = texto({QStringLiteral("xProd"), QStringLiteral("Descricao")});
        p.NCM = texto({QStringLiteral("NCM")});
        p.CEST = texto({QStringLiteral("CEST")});
        p.CFOP = texto({QStringLiteral("CFOP")});
        p.uCom = texto({QStringLiteral("uCom"), QStringLiteral("Unidade")});
        // Only the value 1 marks fuel; 0, any other number or an absent key does not.
        p.EhCombustivel = r.inteiro(sec, {QStringLiteral("Combustivel")}, 0) == 1;
        r.decimal(sec, {QStringLiteral("qCom"), QStringLiteral("Quantidade")}, p.qCom);
        r.decimal(sec, {QStringLiteral("vUnCom"), QStringLiteral("ValorUnitario")}, p.vUnCom);
        r.decimal(sec, {QStringLiteral("vProd"), QStringLiteral("ValorTotal")}, p.vProd);
        // An absent rule is read as code "A".
        p.indRegra = r.codigo(sec, {QStringLiteral("indRegra")}, QStringLiteral("A"),
                              StrToindRegra);
        r.decimal(sec, {QStringLiteral("vDesc"), QStringLiteral("ValorDesconto")}, p.vDesc);
        r.decimal(sec, {QStringLiteral("vOutro")}, p.vOutro);
        r.decimal(sec, {QStringLiteral("vItem")}, p.vItem);
        r.decimal(sec, {QStringLiteral("vRatDesc")}, p.vRatDesc);
        r.decimal(sec, {QStringLiteral("vRatAcr")}, p.vRatAcr);
        // The tax burden is given in the product section but belongs to the item's tax group in
        // the model.
        r.decimal(sec, {QStringLiteral("vItem12741"), QStringLiteral("vTotTrib")},
                  item->Imposto.vItem12741);

        for (int j = 1;; ++j) {
            // The name joins item and note numbers, three digits each: the second note of item 1
            // is OBSFISCODET001002.
            const QString obs = QStringLiteral("OBSFISCODET") + n + numero(j);
            const QString campo = r.texto(obs, {QStringLiteral("xCampoDet")}, QString());
            // A note without a field name ends the list for this item, so later ones are not
            // looked at.
            if (campo.isEmpty())
                break;
            C::TobsFiscoDetCollectionItem *o = p.obsFiscoDet.New();
            o->xCampoDet = campo;
            o->xTextoDet = r.texto(obs, {QStringLiteral("xTextoDet")}, QString());
        }
        // Uses the item's own suffix, which is what ties the separate tax sections to this
        // product.
        lerImpostos(r, n, item->Imposto);
    }
}

// Reads totals, change, payments, additional information and fiscal notes. Totals absent from the
// INI keep their present value; they are not added up from the items.
void lerRodape(const LeitorIni &r, TCFe &cfe)
{
    const QString tot = QStringLiteral("Total");
    C::TICMSTot &icms = cfe.Total.ICMSTot;
    r.decimal(tot, {QStringLiteral("vICMS"), QStringLiteral("ValorICMS")}, icms.vICMS);
    r.decimal(tot, {QStringLiteral("vProd"), QStringLiteral("ValorProduto")}, icms.vProd);
    r.decimal(tot, {QStringLiteral("vDesc"), QStringLiteral("ValorDesconto")}, icms.vDesc);
    r.decimal(tot, {QStringLiteral("vPIS"), QStringLiteral("ValorPIS")}, icms.vPIS);
    r.decimal(tot, {QStringLiteral("vCOFINS"), QStringLiteral("ValorCOFINS")}, icms.vCOFINS);
    r.decimal(tot, {QStringLiteral("vPISST"), QStringLiteral("ValorPISST")}, icms.vPISST);
    r.decimal(tot, {QStringLiteral("vCOFINSST"), QStringLiteral("ValorCOFINSST")}, icms.vCOFINSST);
    r.decimal(tot, {QStringLiteral("vOutro"), QStringLiteral("ValorOutrasDespesas")}, icms.vOutro);
    r.decimal(tot, {QStringLiteral("vCFe"), QStringLiteral("ValorNota")}, cfe.Total.vCFe);
    r.decimal(tot, {QStringLiteral("vCFeLei12741"), QStringLiteral("vTotTrib")},
              cfe.Total.vCFeLei12741);

    // Two sections, one key each: the Total alias is read after the group's own key.
    const auto par = [&](const QString &grupo, const QString &chave, const QString &alias,
                         Currency &campo) {
        r.decimal(grupo, {chave}, campo);
        // Read second, so a value in Total overrides the group's own section: vBC=10 in ISSQNtot
        // with ValorBaseISS=12 in Total gives 12.
        r.decimal(tot, {alias}, campo);
    };
    const QString iss = QStringLiteral("ISSQNtot");
    C::TISSQNtot &it = cfe.Total.ISSQNtot;
    par(iss, QStringLiteral("vBC"), QStringLiteral("ValorBaseISS"), it.vBC);
    par(iss, QStringLiteral("vISS"), QStringLiteral("ValorISSQN"), it.vISS);
    par(iss, QStringLiteral("vPIS"), QStringLiteral("ValorPISISS"), it.vPIS);
    par(iss, QStringLiteral("vCOFINS"), QStringLiteral("ValorCONFINSISS"), it.vCOFINS);
    par(iss, QStringLiteral("vPISST"), QStringLiteral("ValorPISISSST"), it.vPISST);
    par(iss, QStringLiteral("vCOFINSST"), QStringLiteral("ValorCONFINSISSST"), it.vCOFINSST);
    const QString da = QStringLiteral("DescAcrEntr");
    // Key and alias have the same name here, and only the section differs.
    par(da, QStringLiteral("vAcresSubtot"), QStringLiteral("vAcresSubtot"),
        cfe.Total.DescAcrEntr.vAcresSubtot);
    par(da, QStringLiteral("vDescSubtot"), QStringLiteral("vDescSubtot"),
        cfe.Total.DescAcrEntr.vDescSubtot);
    // Stored on the payment list itself, because the change belongs to the sale and not to one
    // payment.
    r.decimal(tot, {QStringLiteral("vTroco")}, cfe.Pagto.vTroco);

    // Numbers must be consecutive, as with the items, but each number may use either of two
    // section names.
    for (int i = 1;; ++i) {
        const QString n = numero(i);
        // A payment section counts only if its cMP key is there and has text; a value alone does
        // not qualify it.
        const auto qualifica = [&](const QString &sec) {
            const QString cmp = r.texto(sec, {QStringLiteral("cMP")}, kFim);
            return cmp != kFim && !cmp.isEmpty();
        };
        // The pag name is tried first. If pag001 qualifies, Pagto001 is not read, so the same
        // payment given under both names is added once.
        QString sec = QStringLiteral("pag") + n;
        if (!qualifica(sec)) {
            sec = QStringLiteral("Pagto") + n;
            if (!qualifica(sec))
                break;
        }
        C::TMPCollectionItem *mp = cfe.Pagto.New();
        // A section gets here only with a cMP, and that key is read last, so it decides the code
        // over tpag.
        mp->cMP = r.codigo(sec, {QStringLiteral("tpag"), QStringLiteral("cMP")},
                           QStringLiteral("01"), StrToCodigoMP);
        r.decimal(sec, {QStringLiteral("vPag"), QStringLiteral("vMP")}, mp->vMP);
        mp->cAdmC = r.inteiro(sec, {QStringLiteral("cAdmC")}, 0);
    }

    // Replaced even when absent, so text from an earlier sale does not remain.
    cfe.InfAdic.infCpl = r.texto(QStringLiteral("DadosAdicionais"),
                                 {QStringLiteral("infCpl"), QStringLiteral("Complemento")},
                                 QString());

    // Currency has four places, so the raw 700 is 0.0700. Version 0.07 gives false and 0.08 (raw
    // 800) gives true; comparing Currency values avoids the rounding of a double.
    const bool foraDeInfAdic = cfe.infCFe.versaoDadosEnt > Currency::fromRaw(700);
    for (int i = 1;; ++i) {
        const QString sec = QStringLiteral("ObsFisco") + numero(i);
        const QString campo = r.texto(sec, {QStringLiteral("xCampo"), QStringLiteral("Campo")},
                                      kFim);
        // An empty field name ends the list just as a missing section does.
        if (campo == kFim || campo.isEmpty())
            break;
        // Only one of the two lists is filled, chosen by layout: inside InfAdic up to 0.07, and
        // directly on the document above that.
        C::TobsFiscoCollection &lista = foraDeInfAdic ? cfe.obsFisco : cfe.InfAdic.obsFisco;
        C::TobsFiscoCollectionItem *obs = lista.New();
        obs->xCampo = campo;
        obs->xTexto = r.texto(sec, {QStringLiteral("xTexto"), QStringLiteral("Texto")}, QString());
    }
}

} // namespace

// Lists are appended to and not emptied first, so call ClearSessao before loading a new sale or
// the previous items and payments stay in front of the new ones. That call also empties the kept
// XML text, which a successful load does not touch and AsXMLString would go on returning.
bool TCFe::LoadFromIni(const QString &IniArquivoOuString)
{
    try {
        const IniFile ini = IniFile::fromText(MessageSupport::textoIni(IniArquivoOuString));
        const LeitorIni leitor(ini);
        // The header goes first because the version it reads steers the last step.
        lerCabecalho(leitor, *this);
        lerItens(leitor, *this);
        lerRodape(leitor, *this);
        return true;
    } catch (...) {
        // Fields already filled are discarded so that no half-read sale remains. This also empties
        // the issuer and the fixed identification, which the caller must supply again.
        Clear();
        return false;
    }
}
