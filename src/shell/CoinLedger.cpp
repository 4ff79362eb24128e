/*
 * Counts coin gains and payments by exact amount text while it lives.
 */
#include "shell/CoinLedger.h"

#include "player/CoinManager.h"

#include <utility>

CoinLedger::CoinLedger() {
    CoinManager::SetCoinObserver([this](const BigDecimal& amount, bool spent) {
        if (spent) {
            ++m_entries.spent[amount.GetValue()];
            ++m_entries.payments;
        } else {
            ++m_entries.gained[amount.GetValue()];
            ++m_entries.gains;
        }
    });
}

// The observer captures this, so it must be unhooked before the entries are gone.
CoinLedger::~CoinLedger() { CoinManager::SetCoinObserver(nullptr); }

CoinLedger::Entries CoinLedger::Take() { return std::exchange(m_entries, Entries{}); }
