#pragma once

#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/Titulo.h"
#include "collection/banks/BradescoFamily400.h"

// What the Unicred layouts (RS, bank 091, and ES, bank 136) share: the header of the CNAB 400
// remittance, the identification of a title in the detail records, the return reader and the
// occurrence, instruction and motive tables. Each bank's detail record and its differences
// are in BancoUnicredRS.cpp and BancoUnicredES.cpp.
class Unicred400 : public BradescoFamily400
{
public:
    explicit Unicred400(TTucaBanco *owner);

    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;


    // The remittance instructions Unicred writes: 02 write-off, 04 and 05 grant and cancel a
    // rebate, 06 new due date, 08 new control number, 09 protest, 10 do not protest, 18 and 19
    // cancel a protest, 31 other changes; any other occurrence registers the title ("01").
    static Occurrences::Table remittanceInstructions();

    // The header, the same for both banks save the code at 108-110.
    QString headerRecord(int numeroRemessa, const char *codigo) const;
    // The title's identification: carteira, agency and account as Bradesco's detail has them;
    // ten zeros and digit "0" when the bank numbers the titles (ResponEmissao tbBancoEmite),
    // else the nosso número and its check digit ("0" for a title without number that the
    // payee does not issue).
    TitleControl unicredControl(const TTucaTitulo &titulo);

    // The CNAB 400 return of both banks. ES checks the agency and account itself (the last
    // digits of the payee's account), RS through ValidarDadosRetorno.
    void readReturn400(const Cnab::ReturnFile &aRetorno, bool checksAccountItself);
};

// The start of both banks' detail, the title's identification (1 to 24): the record's kind,
// the agency and account of the title's control with their digits (the agency's is the
// payee's) and the carteira. The detail's context gives the payee as c and the title's
// identification as controle.
template <class D>
inline const Cnab::Field<D> kControleUnicred400[] = {
    {1, 1, Cnab::Lit, "1"},
    {2, 5, Cnab::N, "Agência", [](const D &d) { return d.controle.agencia; }},
    {7, 1, Cnab::A, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {8, 12, Cnab::N, "Conta", [](const D &d) { return d.controle.conta; }},
    {20, 1, Cnab::A, "Dígito da conta", [](const D &d) { return d.controle.contaDigito; }},
    {21, 1, Cnab::Lit, "0"},
    {22, 3, Cnab::N, "Carteira", [](const D &d) { return d.controle.carteira; }},
};

// The end of both banks' detail, from the payer (219) to the sequence (395). The detail's
// context gives the payer as s() and the record's number as sequencia.
template <class D>
inline const Cnab::Field<D> kPagadorUnicred400[] = {
    {219, 2, Cnab::A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 14, Cnab::N, "CNPJ/CPF do pagador",
     [](const D &d) { return Cnab::digits(d.s().CNPJCPF); }},
    {235, 40, Cnab::AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, Cnab::AT, "Endereço do pagador",
     [](const D &d) { return d.s().Logradouro + ' ' + d.s().Numero; }},
    {315, 12, Cnab::AT, "Bairro do pagador", [](const D &d) { return d.s().Bairro; }},
    {327, 8, Cnab::A, "CEP do pagador", [](const D &d) { return Cnab::digits(d.s().CEP); }},
    {335, 20, Cnab::AT, "Cidade do pagador", [](const D &d) { return d.s().Cidade; }},
    {355, 2, Cnab::A, "UF do pagador", [](const D &d) { return d.s().UF; }},
    {357, 38, Cnab::A},
    {395, 6, Cnab::N, "Sequencial", [](const D &d) { return QString::number(d.sequencia); }},
};
