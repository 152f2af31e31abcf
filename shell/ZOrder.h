#pragma once

// The heights at which the scenes stack what must stand over their content. Each is far above
// the one below it, so that a node given one stays over whatever the layout documents and the
// lower heights put beside it.
namespace ZOrder {

// Litter lying on a floor, over the floor's own pictures.
inline constexpr int kFloorLitter = 100;
// A machine driven over the floor, over the litter it takes in.
inline constexpr int kDrivenMachine = 200;
// Just under the driven machine, over the litter it drives over: the arrow that marks the
// machine's way.
inline constexpr int kUnderDrivenMachine = kDrivenMachine - 1;
// Over the other children of its parent: a pointer on its bar, a plate over its list, a tool's
// particles, a heart in front of its spot.
inline constexpr int kAboveSiblings = 999;
// Over every child a layout document gives a node (the documents stay below it): the tips, the
// item picker and the bulb in hand that a scene adds to its document's root.
inline constexpr int kOverLayoutChildren = 1000;
// Arrows, rings and things in hand, over the boards and tools a scene has stacked at lower
// heights, and still under the pop-ups.
inline constexpr int kOverContent = 9999;
// Pop-ups, dialogs, toolbars and things in hand, over a scene's content.
inline constexpr int kPopup = 99999;
// Particles, bursts, flying copies and the side bars, over the pop-ups too.
inline constexpr int kOverPopups = 999999;
// The score, the finger hints and the chef choice, in front of everything.
inline constexpr int kFront = 9999999;

// The heights each component gives its own children, by folder and then by component. An
// offset (an "Above..." name, or a comment saying "this far") is added to the height of the
// sibling it must stand over.

// ---- The scene base

// The document under the badge, the UI layers, the banner and the snapshot; buttons in a UI layer.
namespace PBase {
inline constexpr int kSceneJson = 0;
inline constexpr int kAgeBadge = 150;
inline constexpr int kUiLayer = 1000;
inline constexpr int kAdsBanner = 8000;
inline constexpr int kSnapshot = 9000;
inline constexpr int kPhotoButton = 11;
inline constexpr int kButton = 1000;
}  // namespace PBase

// ---- Gameplay helpers

// Score labels fly over whatever else the node they are shown beside holds.
namespace Interaction {
inline constexpr int kScore = 10000;
}  // namespace Interaction

// The thumb moves over its pad, never under it.
namespace Joystick {
inline constexpr int kBase = 1;
inline constexpr int kThumb = 2;
}  // namespace Joystick

// The hint finger stands over the other children of its layer.
namespace NoviceFinger {
inline constexpr int kFinger = 10;
}  // namespace NoviceFinger

// The great area over the good one it overlaps, their marks over both, all over the bar.
namespace ProgressPointer {
inline constexpr int kGoodArea = 10;
inline constexpr int kGreatArea = 20;
inline constexpr int kMark = 30;
}  // namespace ProgressPointer

// An item's burst over its own picture; its dragged copy over the scene's layers.
namespace ScrollItem {
inline constexpr int kParticle = 1000;
inline constexpr int kDragObject = 2000;
}  // namespace ScrollItem

// The list over its background picture.
namespace ScrollLayer {
inline constexpr int kList = 50;
}  // namespace ScrollLayer

// ---- Dishes

// The pieces tumble between the back and the front pulp, under the juice.
namespace BlenderJug {
inline constexpr int kBackPulp = 9;
inline constexpr int kPieces = 10;
inline constexpr int kFrontPulp = 11;
inline constexpr int kJuice = 12;
}  // namespace BlenderJug

// A food dropped in the wok stands over what the wok's node already holds.
namespace ChickenSideFoods {
inline constexpr int kPiece = 10;
}  // namespace ChickenSideFoods

// A wing in the wok over its pictures, a wing in hand over the wings already in.
namespace ChickenWings {
inline constexpr int kWing = 50;
inline constexpr int kHeldWing = 100;
}  // namespace ChickenWings

// A pumped copy stays just under the board's tools held over it.
namespace CodToppingBoard {
inline constexpr int kPumpCopy = 99;
}  // namespace CodToppingBoard

// A step's progress bar stands over its layout's pictures.
namespace CookingStep {
inline constexpr int kProgressBar = 100;
}  // namespace CookingStep

// A pour's puff over the wok, where the step has no spatula to put it over.
namespace OilBottle {
inline constexpr int kSmoke = 1;
}  // namespace OilBottle

// The turning arrow over the dial and the oven around it.
namespace Oven {
inline constexpr int kTurnArrow = 100;
}  // namespace Oven

// The bowl's back under the bar, the food copies and their spots over both, under the siblings.
namespace P001 {
inline constexpr int kBowlBackground = 100;
inline constexpr int kProgress = 200;
inline constexpr int kFoodClone = 957;
inline constexpr int kSpotLayer = 958;
}  // namespace P001

// The steak's arrow over the steak it points at.
namespace P002_02 {
inline constexpr int kArrowAboveSteak = 100;
}  // namespace P002_02

// The sauce bar over the steak and its board.
namespace P002_03 {
inline constexpr int kSauceBar = 500;
}  // namespace P002_03

// The knife over the fish, its cut pieces and the seasoning over it, the tool board over all.
namespace P003_01 {
inline constexpr int kFishLayer = 300;
inline constexpr int kKnife = 301;
inline constexpr int kSlantedPiece = 302;
inline constexpr int kSeasoningClip = 303;
inline constexpr int kToolBoard = 400;
}  // namespace P003_01

// The ginger in hand over the side board, the wok's front over both.
namespace P003_02 {
inline constexpr int kSideBoard = 500;
inline constexpr int kDraggedGinger = 501;
inline constexpr int kWokFront = 510;
}  // namespace P003_02

// A dish's animation just under the board's copies; the arrow over the cod it points at.
namespace P003_03 {
inline constexpr int kDishAnimation = 299;
inline constexpr int kArrowAboveCod = 100;
}  // namespace P003_03

// A piece in hand over the pieces still lying beside it.
namespace P004_01 {
inline constexpr int kHeldPiece = 100;
}  // namespace P004_01

// The spatula over the oil it stirs, the clock's puff over the spatula.
namespace P004_02 {
inline constexpr int kSpatulaAboveOil = 100;
inline constexpr int kClockSmokeAboveSpatula = 10;
}  // namespace P004_02

// The arrow over the stick it points at.
namespace P006_01 {
inline constexpr int kArrowAboveStick = 10;
}  // namespace P006_01

// The smoke over the liver it rises from.
namespace P007_03 {
inline constexpr int kSmokeAboveLiver = 10;
}  // namespace P007_03

// The knife over the onion and every slice cut from it.
namespace P009_01 {
inline constexpr int kKnifeAboveOnion = 9999;
}  // namespace P009_01

// A laid topping's copy over the soup, under the siblings.
namespace P009_03 {
inline constexpr int kClonedTopping = 957;
}  // namespace P009_03

// The first leaf laid lies on top; each next one just under the one before.
namespace SaladLeaves {
inline constexpr int kTopLeaf = 106;
}  // namespace SaladLeaves

// A bottle's copy tips over the bowl and the leaves in it.
namespace SaladSauce {
inline constexpr int kSauceClone = 959;
}  // namespace SaladSauce

// The turning arrow over the bowl and the bottle's copy.
namespace SaladToss {
inline constexpr int kTurnArrow = 960;
}  // namespace SaladToss

// The first seasoning spot over the food it lands on, each next one a step higher.
namespace SeasoningBottles {
inline constexpr int kFirstSpot = 500;
}  // namespace SeasoningBottles

// The copies out of a side board over the plate and what lies on it.
namespace SideBoardPlating {
inline constexpr int kCopy = 300;
}  // namespace SideBoardPlating

// A garnish over the outline it is laid in.
namespace TartGarnish {
inline constexpr int kGarnishAboveOutline = 2;
}  // namespace TartGarnish

// ---- Restaurant

// A piece of clothing in hand over the panel it was taken from.
namespace DressUp {
inline constexpr int kDrag = 100;
}  // namespace DressUp

// The seated overlay over the figure and the table it sits at.
namespace Model {
inline constexpr int kOverlayAbove = 600;
}  // namespace Model

// The talk's document over the talk's own touch layer.
namespace NpcTalk {
inline constexpr int kDocument = 1;
}  // namespace NpcTalk

// The restaurant's UI layer over its floors and guests.
namespace P051 {
inline constexpr int kUILayer = 100;
}  // namespace P051

// The level-up burst over the bar it fills.
namespace Pig {
inline constexpr int kLevelUpParticle = 1000;
}  // namespace Pig

// The back key stays under the card and its buttons.
namespace ReadyLayer {
inline constexpr int kBackKey = -1;
}  // namespace ReadyLayer

// A decoration placed from another scene bursts this far in front of it.
namespace RestaurantDecorations {
inline constexpr int kNewDecorationBurstOffset = 5;
}  // namespace RestaurantDecorations

// The start button over the street around its place.
namespace RestaurantStreet {
inline constexpr int kStartButton = 100;
}  // namespace RestaurantStreet

// Plants and lamps stand this far in front of their placeholders.
namespace SkeletonHelper {
inline constexpr int kFront = 4;
}  // namespace SkeletonHelper

// The shine runs over the cloth it crosses.
namespace TableCloths {
inline constexpr int kShine = 500;
}  // namespace TableCloths

// ---- Records

// The copied label over the layout it is shown on.
namespace P100 {
inline constexpr int kLabelCopy = 2;
}  // namespace P100

// A piece pulled out of the wardrobe floats over the layout's pictures.
namespace StaffWardrobe {
inline constexpr int kFloating = 100;
}  // namespace StaffWardrobe

// ---- Mini-games

// A tile in hand over the tiles still lying.
namespace FloorTiles {
inline constexpr int kHeldTile = 100;
}  // namespace FloorTiles

// The wiping froth under the cloth that makes it.
namespace TableWiping {
inline constexpr int kWipeParticle = -100;
}  // namespace TableWiping

}  // namespace ZOrder
