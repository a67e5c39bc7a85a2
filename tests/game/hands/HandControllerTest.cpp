// Dealing, selection, blocking and replacement, and the faults a shared hand view invites.
#include <gtest/gtest.h>

#include "game/progression/BoolDataValueSavable.h"
#include "tests/game/hands/HandFixture.h"

namespace handtest {
namespace {

using UI::Cards::CardViewState;

TEST_F(HandFixture, DealsBlocksUnaffordableAndSelectsOneCardAtATime) {
    // The numbers are the cards' costs. The first three go to the slots and the fourth stays in
    // the deck.
    MakeDeck({1, 2, 5, 3});
    controller->Init();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(i).CardInfo(), all[i]);
        EXPECT_EQ(Slot(i).State(), CardViewState::Blocked) << "energy is 0 until the level fills it";
    }
    EXPECT_EQ(hand->_deckViews[0]->IconSprite(), "icon3") << "the preview shows the next card";

    // Setting the maximum also fills the storage: with 4 energy the cards costing 1 and 2 become
    // free and the one costing 5 stays blocked.
    energy.SetMax(4);
    EXPECT_EQ(hand->_energyView->AmountText(), "4/4");
    EXPECT_EQ(Slot(0).State(), CardViewState::Unselected);
    EXPECT_EQ(Slot(1).State(), CardViewState::Unselected);
    EXPECT_EQ(Slot(2).State(), CardViewState::Blocked);

    Slot(2).Click();  // unaffordable: ignored
    EXPECT_TRUE(selections.empty());
    Slot(1).Click();
    Slot(0).Click();
    // Switching from one card to another reports the new card only, with no null in between.
    EXPECT_EQ(selections, (std::vector{all[1], all[0]}));
    EXPECT_EQ(Slot(1).State(), CardViewState::Unselected);
    EXPECT_EQ(Slot(0).State(), CardViewState::Selected);
    Slot(0).Click();
    EXPECT_EQ(selections.back(), nullptr) << "clicking the held card puts it down";
    EXPECT_EQ(controller->Selected(), nullptr);

    // 4 - 3 leaves 1, too little for the cost of 2; adding 1 makes it just enough, so a cost equal
    // to the energy counts as affordable.
    energy.TrySpend(3);
    EXPECT_EQ(Slot(1).State(), CardViewState::Blocked);
    energy.Add(1);
    EXPECT_EQ(Slot(1).State(), CardViewState::Unselected) << "affordable again: clickable";
}

TEST_F(HandFixture, ADeckShorterThanTheHandLeavesTheLastSlotsEmpty) {
    // Two cards for three slots: the third stays without a card and the deck is empty from the
    // start.
    MakeDeck({1, 1});
    ASSERT_NO_THROW(controller->Init());
    energy.SetMax(5);
    EXPECT_EQ(controller->CardOf(Slot(2)), nullptr);
    EXPECT_FALSE(Slot(2).IsShown());
    Slot(2).Click();
    EXPECT_TRUE(selections.empty()) << "an empty slot selects nothing";
    EXPECT_FALSE(hand->_deckViews[0]->GetNode().ActiveSelf()) << "no next card to preview";

    // A used card comes straight back when the deck held nothing else.
    Slot(0).Click();
    // The used card goes into an empty deck and is therefore also the next one drawn, so it
    // returns to the slot it left.
    controller->OnUsedCard(*all[0]);
    Frames(40);
    EXPECT_EQ(controller->CardOf(Slot(0)), all[0]);
}

TEST_F(HandFixture, AUsedCardGoesUnderTheDeckAndTheNextFliesIntoItsSlot) {
    MakeDeck({1, 1, 1, 2});
    controller->Init();
    energy.SetMax(5);
    Slot(1).Click();
    controller->OnUsedCard(*all[1]);
    EXPECT_EQ(selections.back(), nullptr);
    EXPECT_EQ(controller->CardOf(Slot(1)), nullptr) << "the slot shows no card while the next one flies";
    EXPECT_TRUE(controller->Replacing());
    // A click during the flight must select nothing, as the slot has no card yet.
    Slot(1).Click();
    EXPECT_EQ(controller->Selected(), nullptr);

    Frames(35);  // 0.5 s of flight
    EXPECT_FALSE(controller->Replacing());
    EXPECT_EQ(controller->CardOf(Slot(1)), all[3]);
    EXPECT_EQ(Slot(1).CostText(), "2");
    EXPECT_EQ(hand->_deckViews[0]->IconSprite(), "icon1") << "the used card is now the deck's only card";
    // The hand now holds cards 0, 3 and 2, which leaves only the used card 1 in the deck.
    EXPECT_EQ(deck->Cards(), std::vector{all[1]});
    EXPECT_EQ(hand->_deckViews[0]->GetNode().Position(), hand->_deckViews[1]->GetNode().Position());
}

// A restart unloads the level without finishing it; the views are the game scene's and outlive it.
TEST_F(HandFixture, DeinitLetsGoOfTheSharedViewsAndKillsTheFlightInFlight) {
    MakeDeck({1, 1, 1, 1});
    controller->Init();
    energy.SetMax(5);
    Slot(0).Click();
    controller->OnUsedCard(*all[0]);
    // Asserted, because without a flight under way the checks after Deinit would prove nothing.
    ASSERT_TRUE(controller->Replacing());
    controller->Deinit();
    EXPECT_FALSE(controller->Replacing());
    // The controller is destroyed after Deinit, and the frames then run past the flight's normal
    // end. A tween or subscription still tied to it would act on a dead object here.
    controller.reset();
    Frames(40);
    // The view keeps the old card's data, since using a card does not clear it; card 3 would stand
    // here had the flight landed.
    EXPECT_EQ(Slot(0).CardInfo(), all[0]) << "nothing landed in the shared slot after the level went";
    Slot(1).Click();  // no handler of the dead controller is reached
    energy.Add(1);    // nor of the storage
    SUCCEED();
}

TEST_F(HandFixture, ThePreselectedCardCanBePutDownAndAHeldCardShowsHeldWhenAffordableAgain) {
    // Saved before Init, which reads the flag to decide whether a card starts held.
    Common::SavableValues::BoolDataValueSavable firstStage("FirstStage");
    firstStage.SetValue(true);
    firstStage.Save();
    MakeDeck({1, 3, 1});
    controller->Init();
    // Held although energy is still 0: holding a card does not depend on being able to pay for it.
    EXPECT_EQ(controller->Selected(), all[1]) << "slot 1 starts held once the tutorial's first stage is done";
    energy.SetMax(5);
    EXPECT_EQ(Slot(1).State(), CardViewState::Selected);
    EXPECT_FALSE(Slot(1).ClickBlocked());

    // 5 - 4 leaves 1 against a cost of 3, and adding 2 reaches exactly 3. The card goes back to
    // Selected and not Unselected, because blocking changed only the view, not the controller's
    // choice.
    energy.TrySpend(4);
    EXPECT_EQ(Slot(1).State(), CardViewState::Blocked);
    EXPECT_EQ(controller->Selected(), all[1]) << "still held while unaffordable";
    energy.Add(2);
    EXPECT_EQ(Slot(1).State(), CardViewState::Selected) << "shows what the controller holds";
    // A preselected card is put down by one click, just like a card the player picked.
    Slot(1).Click();
    EXPECT_EQ(controller->Selected(), nullptr);
    EXPECT_EQ(Slot(1).State(), CardViewState::Unselected);
}

}  // namespace
}  // namespace handtest
