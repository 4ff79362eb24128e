#pragma once
// Every coin gain and payment of this life, by amount, so that a long run can check the
// coin totals against the payments it saw: the record's coins must be the coins at the
// start plus every gain minus every payment, to the last digit. Amounts are kept as
// their decimal texts with a count each; a shop pays few distinct amounts, so the ledger
// stays small however long it runs, and Take() empties it.
#include <map>
#include <string>

class CoinLedger {
public:
    struct Entries {
        std::map<std::string, long long> gained;  // amount text -> how many times
        std::map<std::string, long long> spent;
        long long gains = 0;
        long long payments = 0;
    };

    // Observes the coin service from now on, until destroyed.
    CoinLedger();
    ~CoinLedger();
    CoinLedger(const CoinLedger&) = delete;
    CoinLedger& operator=(const CoinLedger&) = delete;

    // What was seen since the last Take (or since the ledger began); the ledger starts
    // afresh.
    Entries Take();

private:
    Entries m_entries;
};
