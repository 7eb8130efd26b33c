#pragma once

#include <QString>

namespace NFe {

// Identification group of the TXT export model and the inputs of the access key. Dates are
// texts in the program's short date form (dd/mm/yyyy).
class TIDNFe
{
public:
    // The two-digit IBGE state code. Assigning a state abbreviation (any case) stores its
    // code; any other value leaves the code as it was.
    QString cUF() const { return FcUF; }
    void SetcUF(const QString &Value);

    int cNF = 0;
    QString natOp;
    int indPag = 0; // 0 cash, 1 term, 2 other
    QString modf;
    QString serie;
    QString nNF;    // digits; leading zeros allowed
    QString dEmi;
    QString dSaiEnt;
    QString hSaiEnt;
    int tpNF = 0;
    int idDest = 0;
    int cMunFG = 0;
    QString AAMM;   // year and month of emission, year first
    QString CNPJ;   // issuer CNPJ as the key uses it (punctuation allowed)
    int tpImp = 0;
    int tpEmis = 0;
    int cDV = 0;
    int tpAmb = 0;
    int finNFe = 0;
    int indFinal = 0;
    int indPres = 0;
    int procEmi = 0;
    QString verProc;
    int refNFe = 0;
    QString modd;
    QString IE;
    QString CPF;

private:
    QString FcUF;
};

} // namespace NFe
