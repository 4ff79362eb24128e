#pragma once
// Kinds of card bonus; the number equals the card row's effect_type and picks the
// description text 6100 + number.
enum class CardBuff : int {
    buff1 = 1,    // price of the card's customer type
    buff2 = 2,    // service time of the card's customer type (no row carries it)
    buff3 = 3,    // upgrade costs of one room
    buff4 = 4,    // service time in one room
    buff5 = 5,    // price per customer in one room
    buff6 = 6,    // angel-investment gift
    buff7 = 7,    // extra customers of the add-customers skill (people, not a fraction)
    buff8 = 8,    // seconds of the double-coins skill
    buff9 = 9,    // seconds of the double-speed skill
    buff10 = 10,  // shopping-area earnings
    buff11 = 11,  // never requested
};
