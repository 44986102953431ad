// The school of fish: each fish steers by small discrete turns and speed changes from what it
// sees of the others, and the school steps them one after another, in place, once per frame.
// Nothing here needs a window or GL; the school draws through the players it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavren {

inline constexpr double TwoPi = 2 * std::numbers::pi;

// A colour that is also a fish's kind key: fish of exactly equal colours are kin.
struct TColor {
    float R = 0;
    float G = 0;
    float B = 0;
};

class T2DCoord {
public:
    T2DCoord(float x, float y) : X(x), Y(y) {}
    float X;
    float Y;
};

// Uniform values in [0, 1): the fish's random start and the random turns of a fish that
// sees no kin.
class UniformRandom {
public:
    virtual ~UniformRandom() = default;
    virtual double Next() = 0;
};

// A 64-bit Mersenne Twister, seeded from the clock or, for runs that must repeat, by the caller.
class MersenneRandom final : public UniformRandom {
public:
    MersenneRandom();
    explicit MersenneRandom(uint64_t seed) : Engine(seed) {}
    double Next() override;

private:
    std::mt19937_64 Engine;
};

class RandomValuesExhausted : public std::runtime_error {
public:
    RandomValuesExhausted() : std::runtime_error("the random values ran out") {}
};

// Hands out the given values in order; throws RandomValuesExhausted after the last one.
class SequenceRandom final : public UniformRandom {
public:
    explicit SequenceRandom(std::vector<double> values) : Values(std::move(values)) {}
    double Next() override;
    size_t Used() const { return NextIndex; }

private:
    std::vector<double> Values;
    size_t NextIndex = 0;
};

class TFlock;

// What a fish is given when it joins a school, in the order TFlock::AddBoid takes it: the
// model slot that draws it, its limits and steps, its radii and ratios, and its colour.
struct FishTraits {
    int32_t ModelIndex = 0;
    double MaxSpeed = 0;
    double MinSpeed = 0;
    double TurnStep = 0;
    double AccelStep = 0;
    double ViewRadius = 0;
    double CollisionRadius = 0;
    double AttackRatio = 0;
    double FleeRatio = 0;
    TColor Color;
};

// One fish's parameters, stored exactly as given: where and how it starts, its traits and its
// school. The fish normalises them when it takes them over.
struct TBoidGene {
    double Heading = 0;
    double Speed = 0;
    double X = 0;
    double Y = 0;
    FishTraits Traits;
    TFlock* School = nullptr;
};

class TBoid {
public:
    explicit TBoid(const TBoidGene& gene);
    TBoid(const TBoid&) = delete;
    TBoid& operator=(const TBoid&) = delete;

    void Scan(const TFlock& school);
    // Scan over the given fish of the school, in its list order; the same as Scan when they
    // include every fish within this fish's view and collision radii.
    void ScanAmong(const std::vector<TBoid*>& fish);
    void Steer(UniformRandom& random);
    void Move();

    void SpeedUp();
    void SlowDown();
    void TurnLeft();
    void TurnRight();
    void TurnToward(double px, double py);
    void TurnAwayFrom(double px, double py);

    double BearingTo(double px, double py) const;
    bool SameKind(const TBoid& other) const;
    bool InRange(const TBoid& other, double radius) const;

    // The setters normalise what they store.
    void SetHeading(double value);
    void SetSpeed(double value);
    void SetTurnStep(double value);
    void SetMaxSpeed(double value) { MaxSpeed = Magnitude(value); }
    void SetMinSpeed(double value) { MinSpeed = Magnitude(value); }
    void SetAccelStep(double value) { AccelStep = Magnitude(value); }
    void SetViewRadius(double value) { ViewRadius = Magnitude(value); }
    void SetCollisionRadius(double value) { CollisionRadius = Magnitude(value); }
    void SetAttackRatio(double value) { AttackRatio = Magnitude(value); }
    void SetFleeRatio(double value) { FleeRatio = Magnitude(value); }
    void SetX(double value) { X = value; }
    void SetY(double value) { Y = value; }

    double GetHeading() const { return Heading; }
    double GetSpeed() const { return Speed; }
    double GetX() const { return X; }
    double GetY() const { return Y; }
    double GetMaxSpeed() const { return MaxSpeed; }
    double GetMinSpeed() const { return MinSpeed; }
    double GetTurnStep() const { return TurnStep; }
    double GetAccelStep() const { return AccelStep; }
    double GetViewRadius() const { return ViewRadius; }
    double GetCollisionRadius() const { return CollisionRadius; }
    double GetAttackRatio() const { return AttackRatio; }
    double GetFleeRatio() const { return FleeRatio; }
    double GetKinSpeed() const { return KinSpeed; }
    double GetKinX() const { return KinX; }
    double GetKinY() const { return KinY; }
    double GetKinCount() const { return KinCount; }
    double GetOtherSpeed() const { return OtherSpeed; }
    double GetOtherX() const { return OtherX; }
    double GetOtherY() const { return OtherY; }
    double GetOtherCount() const { return OtherCount; }
    const TColor& GetColor() const { return Color; }
    TBoid* GetNearestKin() const { return NearestKin; }
    TBoid* GetNearestOther() const { return NearestOther; }
    int32_t GetModelIndex() const { return ModelIndex; }

private:
    template <typename FishList> void ScanFish(const FishList& school);
    static double Magnitude(double value) { return value < 0 ? -value : value; }
    double DistanceTo(const TBoid& other) const;
    bool ShorterWayIsLeft(double px, double py) const;
    enum class Neighbour { Other, Kin };
    void AvoidPass(TBoid& neighbour, Neighbour kind);
    void Avoid();
    void MatchSpeed(double speed);
    void FollowKin(UniformRandom& random);
    void Chase();
    void Flee();

    double Heading = 0;
    double Speed = 0;
    double X = 0;
    double Y = 0;
    double MaxSpeed = 0;
    double MinSpeed = 0;
    double TurnStep = 0;
    double AccelStep = 0;
    double ViewRadius = 0;
    double CollisionRadius = 0;
    double AttackRatio = 0;
    double FleeRatio = 0;
    double KinSpeed = 0;
    double KinX = 0;
    double KinY = 0;
    double KinCount = 0;
    double OtherSpeed = 0;
    double OtherX = 0;
    double OtherY = 0;
    double OtherCount = 0;
    TColor Color;
    TBoid* NearestKin = nullptr;
    TBoid* NearestOther = nullptr;
    int32_t ModelIndex = 0;
};

// What draws the fish of one model slot: renders the model in its current pose and moves
// its animation on.
class SchoolModelPlayer {
public:
    virtual ~SchoolModelPlayer() = default;
    // Draws the model at the current matrix in its current pose.
    virtual void Draw() = 0;
    // Draws it again elsewhere in the pose of the last Draw: the same fish seen once more.
    virtual void DrawAgain() { Draw(); }
    // Moves the animation on, to the next fish's pose.
    virtual void MoveOn() {}
    // A fish's turn: drawn, then the animation moved on.
    void Render() {
        Draw();
        MoveOn();
    }
};

class TFlock {
public:
    // ModelCount player slots, all empty; whoever builds the school fills them.
    TFlock(int32_t modelCount, double areaHeight, double areaWidth,
           std::unique_ptr<UniformRandom> random = std::make_unique<MersenneRandom>());
    ~TFlock();
    TFlock(const TFlock&) = delete;
    TFlock& operator=(const TFlock&) = delete;

    // A fish with these traits at a random heading and place, at its lowest speed.
    void AddBoid(const FishTraits& traits);
    // Appends a fish made elsewhere (a scenario that fixes every start value).
    void AppendBoid(std::unique_ptr<TBoid> fish);
    void Update();
    void Wrap(TBoid& fish) const;
    static float CompassBearing(const T2DCoord& from, const T2DCoord& to);

    const std::vector<std::unique_ptr<TBoid>>& Fish() const { return FishList; }
    int32_t GetModelCount() const { return ModelCount; }
    double GetAreaWidth() const { return AreaWidth; }
    double GetAreaHeight() const { return AreaHeight; }
    UniformRandom& Random() { return *RandomSource; }

    // The slots hold the players that draw the fish; slot i draws the fish whose ModelIndex is i.
    std::vector<std::unique_ptr<SchoolModelPlayer>>& Players() { return PlayerSlots; }

private:
    // The fish of the school sorted into square cells at least as wide as the largest view or
    // collision radius, so that a fish's scan looks at its own and the eight cells around it
    // instead of at the whole school. Fish off the area or at no number stay in a list that
    // every scan looks at.
    struct NeighbourGrid {
        double CellSize = 0;
        size_t Columns = 0;
        size_t Rows = 0;
        std::vector<std::vector<uint32_t>> Cells;
        std::vector<uint32_t> Offside;
        // The cell of each fish, or Offside marked by SIZE_MAX.
        std::vector<size_t> CellOf;
        std::vector<uint32_t> Found;
        std::vector<uint32_t> Near;
        std::vector<TBoid*> Candidates;
    };
    // Sorts the fish in; false when cells would not help (radii as wide as the area).
    bool FillGrid();
    size_t GridCell(const TBoid& fish) const;
    void MoveInGrid(uint32_t index);
    // The fish within the radii of FishList[index], in list order: all that its scan counts.
    const std::vector<TBoid*>& GridCandidates(uint32_t index);

    int32_t ModelCount;
    std::vector<std::unique_ptr<TBoid>> FishList;
    NeighbourGrid Grid;
    double AreaHeight;
    double AreaWidth;
    std::vector<std::unique_ptr<SchoolModelPlayer>> PlayerSlots;
    std::unique_ptr<UniformRandom> RandomSource;
};

} // namespace tavren
