#include "Boid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tavren {

namespace {

constexpr double Pi = std::numbers::pi;

// Beyond this many turns the step-by-step reduction of a turn step would take too long (or,
// past 2^53, would never change the value), so the remainder is taken in one exact step.
constexpr double LongestTurnReduction = TwoPi * 1024;

} // namespace

MersenneRandom::MersenneRandom()
    : Engine(static_cast<uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

double MersenneRandom::Next() {
    // The top 53 bits as a fraction: uniform on [0, 1), never 1.
    return static_cast<double>(Engine() >> 11) * 0x1p-53;
}

double SequenceRandom::Next() {
    if (NextIndex >= Values.size()) {
        throw RandomValuesExhausted();
    }
    return Values[NextIndex++];
}

TBoid::TBoid(const TBoidGene& gene) {
    const FishTraits& traits = gene.Traits;
    // The limits come before the speed, so that the start speed is clamped by them.
    SetMaxSpeed(traits.MaxSpeed);
    SetMinSpeed(traits.MinSpeed);
    SetHeading(gene.Heading);
    SetSpeed(gene.Speed);
    SetX(gene.X);
    SetY(gene.Y);
    Color = traits.Color;
    SetTurnStep(traits.TurnStep);
    SetAccelStep(traits.AccelStep);
    SetViewRadius(traits.ViewRadius);
    SetAttackRatio(traits.AttackRatio);
    SetFleeRatio(traits.FleeRatio);
    SetCollisionRadius(traits.CollisionRadius);
    NearestKin = nullptr;
    NearestOther = nullptr;
    ModelIndex = traits.ModelIndex;
}

void TBoid::SetHeading(double value) {
    if (value > TwoPi) {
        value -= TwoPi;
    } else if (value < 0) {
        value += TwoPi;
    }
    Heading = value;
}

void TBoid::SetSpeed(double value) {
    double speed = Magnitude(value);
    if (speed > MaxSpeed) {
        speed = MaxSpeed;
    }
    if (speed < MinSpeed) {
        speed = MinSpeed;
    }
    Speed = speed;
}

void TBoid::SetTurnStep(double value) {
    // An infinite step has no angle; the fish keeps a step of 0 and does not turn. NaN
    // passes through the loops below unchanged.
    if (std::isinf(value)) {
        value = 0;
    }
    if (std::fabs(value) > LongestTurnReduction) {
        value = std::fmod(value, TwoPi);
    }
    while (value > TwoPi) {
        value -= TwoPi;
    }
    while (value < 0) {
        value += TwoPi;
    }
    TurnStep = value;
}

void TBoid::SpeedUp() {
    SetSpeed(Speed + AccelStep);
}

void TBoid::SlowDown() {
    SetSpeed(Speed - AccelStep);
}

void TBoid::TurnLeft() {
    SetHeading(Heading + TurnStep);
}

void TBoid::TurnRight() {
    SetHeading(Heading - TurnStep);
}

double TBoid::BearingTo(double px, double py) const {
    const double dx = px - X;
    const double dy = py - Y;
    double angle = std::acos(dx / std::sqrt(dx * dx + dy * dy));
    if (dy < 0) {
        angle = TwoPi - angle;
    }
    return angle;
}

bool TBoid::ShorterWayIsLeft(double px, double py) const {
    // d = 0 counts as right, so a fish on course swings about it.
    const double d = BearingTo(px, py) - Heading;
    return (std::fabs(d) < Pi) == (d > 0);
}

void TBoid::TurnToward(double px, double py) {
    if (X == px && Y == py) {
        return;
    }
    ShorterWayIsLeft(px, py) ? TurnLeft() : TurnRight();
}

void TBoid::TurnAwayFrom(double px, double py) {
    if (X == px && Y == py) {
        return;
    }
    ShorterWayIsLeft(px, py) ? TurnRight() : TurnLeft();
}

bool TBoid::SameKind(const TBoid& other) const {
    return Color.R == other.Color.R && Color.G == other.Color.G && Color.B == other.Color.B;
}

double TBoid::DistanceTo(const TBoid& other) const {
    const double dx = other.X - X;
    const double dy = other.Y - Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool TBoid::InRange(const TBoid& other, double radius) const {
    return DistanceTo(other) < radius;
}

namespace {

// What a scan learns of one kind of neighbour: the nearest within reach, and the sums over
// those in view, taken in list order.
struct NeighbourSums {
    TBoid* Nearest = nullptr;
    double Best = 0;
    double Count = 0;
    double X = 0;
    double Y = 0;
    double Speed = 0;

    void Note(TBoid& fish, double distance, double viewRadius) {
        if (distance < Best) {
            Nearest = &fish;
            Best = distance;
        }
        if (distance < viewRadius) {
            Count += 1;
            X += fish.GetX();
            Y += fish.GetY();
            Speed += fish.GetSpeed();
        }
    }

    // The averages, or the scanning fish's own values when none was in view.
    void Average(const TBoid& self, double& speed, double& x, double& y) const {
        if (Count == 0) {
            speed = self.GetSpeed();
            x = self.GetX();
            y = self.GetY();
        } else {
            speed = Speed / Count;
            x = X / Count;
            y = Y / Count;
        }
    }
};

} // namespace

void TBoid::Scan(const TFlock& school) {
    ScanFish(school.Fish());
}

void TBoid::ScanAmong(const std::vector<TBoid*>& fish) {
    ScanFish(fish);
}

template <typename FishList> void TBoid::ScanFish(const FishList& school) {
    NeighbourSums kin{nullptr, CollisionRadius};
    NeighbourSums others{nullptr, ViewRadius};
    for (const auto& entry : school) {
        TBoid& fish = *entry;
        if (&fish == this) {
            continue;
        }
        (SameKind(fish) ? kin : others).Note(fish, DistanceTo(fish), ViewRadius);
    }
    NearestKin = kin.Nearest;
    NearestOther = others.Nearest;
    KinCount = kin.Count;
    kin.Average(*this, KinSpeed, KinX, KinY);
    OtherCount = others.Count;
    others.Average(*this, OtherSpeed, OtherX, OtherY);
}

void TBoid::Steer(UniformRandom& random) {
    if (OtherCount != 0) {
        // The fish counts itself with its kin.
        const double ratio = (KinCount + 1) / OtherCount;
        if (ratio > AttackRatio) {
            Avoid();
            Chase();
        } else if (ratio < FleeRatio) {
            Flee();
        }
    } else if (NearestKin != nullptr) {
        Avoid();
    } else {
        FollowKin(random);
    }
}

void TBoid::AvoidPass(TBoid& neighbour, Neighbour kind) {
    TurnAwayFrom(neighbour.X, neighbour.Y);
    // On the neighbour's very position the bearing is NaN and the neighbour is not ahead.
    const double bearing = BearingTo(neighbour.X, neighbour.Y);
    const double heading = Heading;
    const bool sameWay = std::cos(neighbour.Heading - heading) > 0;
    const bool ahead = std::cos(bearing - heading) > 0;

    if (sameWay && ahead) {
        if (DistanceTo(neighbour) > neighbour.CollisionRadius) {
            if (kind == Neighbour::Other) {
                neighbour.SpeedUp();
                SlowDown();
                TurnAwayFrom(neighbour.X, neighbour.Y);
                SlowDown();
            } else {
                SlowDown();
                SlowDown();
            }
        } else {
            SlowDown();
        }
    } else if (sameWay) {
        SpeedUp();
    } else if (ahead) {
        SlowDown();
    }
}

void TBoid::Avoid() {
    if (NearestOther != nullptr) {
        AvoidPass(*NearestOther, Neighbour::Other);
    }
    if (NearestKin != nullptr) {
        AvoidPass(*NearestKin, Neighbour::Kin);
    }
}

void TBoid::MatchSpeed(double speed) {
    if (Speed < speed) {
        SpeedUp();
    } else if (Speed > speed) {
        SlowDown();
    }
}

void TBoid::FollowKin(UniformRandom& random) {
    if (KinCount > 0) {
        TurnToward(KinX, KinY);
        MatchSpeed(KinSpeed);
        return;
    }
    SlowDown();
    if (random.Next() < 0.5) {
        TurnLeft();
    } else {
        TurnRight();
    }
}

void TBoid::Chase() {
    TurnToward(OtherX, OtherY);
    MatchSpeed(OtherSpeed);
}

void TBoid::Flee() {
    TurnAwayFrom(OtherX, OtherY);
    SpeedUp();
}

void TBoid::Move() {
    X = X + std::cos(Heading) * Speed;
    Y = Y + std::sin(Heading) * Speed;
}

TFlock::TFlock(int32_t modelCount, double areaHeight, double areaWidth,
               std::unique_ptr<UniformRandom> random)
    : ModelCount(static_cast<int32_t>(
          std::min<int64_t>(std::llabs(modelCount), std::numeric_limits<int32_t>::max()))),
      AreaHeight(std::fabs(areaHeight)), AreaWidth(std::fabs(areaWidth)),
      PlayerSlots(static_cast<size_t>(ModelCount)), RandomSource(std::move(random)) {}

TFlock::~TFlock() {
    // The fish first, then the players from the last slot down.
    FishList.clear();
    while (!PlayerSlots.empty()) {
        PlayerSlots.pop_back();
    }
}

void TFlock::AddBoid(const FishTraits& traits) {
    const double heading = TwoPi * RandomSource->Next();
    const double x = AreaWidth * RandomSource->Next();
    const double y = AreaHeight * RandomSource->Next();
    FishList.push_back(std::make_unique<TBoid>(TBoidGene{
        .Heading = heading, .Speed = 0, .X = x, .Y = y, .Traits = traits, .School = this}));
}

void TFlock::AppendBoid(std::unique_ptr<TBoid> fish) {
    FishList.push_back(std::move(fish));
}

void TFlock::Update() {
    // Below this many fish the whole school is scanned sooner than the cells are looked up.
    constexpr size_t GridFromFish = 32;
    if (FishList.size() < GridFromFish || !FillGrid()) {
        for (const std::unique_ptr<TBoid>& fish : FishList) {
            fish->Scan(*this);
            fish->Steer(*RandomSource);
            fish->Move();
            Wrap(*fish);
        }
        return;
    }
    // Fish move in place: each is sorted again as soon as it has moved, before the next scans.
    for (uint32_t index = 0; index < FishList.size(); ++index) {
        TBoid& fish = *FishList[index];
        fish.ScanAmong(GridCandidates(index));
        fish.Steer(*RandomSource);
        fish.Move();
        Wrap(fish);
        MoveInGrid(index);
    }
}

bool TFlock::FillGrid() {
    double widest = 0;
    for (const std::unique_ptr<TBoid>& fish : FishList) {
        widest = std::max({widest, fish->GetViewRadius(), fish->GetCollisionRadius()});
    }
    // A fish further than its radii from the scanning fish adds nothing to its scan; the cells
    // are a little wider still, so that rounding in the distance cannot matter.
    const double cell = widest * (1 + 1e-6) + 1;
    if (!std::isfinite(cell) || !(3 * cell < std::min(AreaWidth, AreaHeight))) {
        return false;
    }
    Grid.CellSize = cell;
    Grid.Columns = static_cast<size_t>(std::ceil(AreaWidth / cell));
    Grid.Rows = static_cast<size_t>(std::ceil(AreaHeight / cell));
    // The cells keep what they hold from step to step.
    Grid.Cells.resize(Grid.Columns * Grid.Rows);
    for (std::vector<uint32_t>& held : Grid.Cells) {
        held.clear();
    }
    Grid.Offside.clear();
    Grid.CellOf.assign(FishList.size(), SIZE_MAX);
    for (uint32_t index = 0; index < FishList.size(); ++index) {
        const size_t place = GridCell(*FishList[index]);
        Grid.CellOf[index] = place;
        (place == SIZE_MAX ? Grid.Offside : Grid.Cells[place]).push_back(index);
    }
    return true;
}

size_t TFlock::GridCell(const TBoid& fish) const {
    const double x = fish.GetX();
    const double y = fish.GetY();
    // Also false for a position that is not a number.
    if (!(x >= 0 && x <= AreaWidth && y >= 0 && y <= AreaHeight)) {
        return SIZE_MAX;
    }
    const size_t column = std::min(static_cast<size_t>(x / Grid.CellSize), Grid.Columns - 1);
    const size_t row = std::min(static_cast<size_t>(y / Grid.CellSize), Grid.Rows - 1);
    return row * Grid.Columns + column;
}

void TFlock::MoveInGrid(uint32_t index) {
    const size_t from = Grid.CellOf[index];
    const size_t to = GridCell(*FishList[index]);
    if (from == to) {
        return;
    }
    std::vector<uint32_t>& old = from == SIZE_MAX ? Grid.Offside : Grid.Cells[from];
    old.erase(std::find(old.begin(), old.end(), index));
    (to == SIZE_MAX ? Grid.Offside : Grid.Cells[to]).push_back(index);
    Grid.CellOf[index] = to;
}

const std::vector<TBoid*>& TFlock::GridCandidates(uint32_t index) {
    std::vector<uint32_t>& found = Grid.Found;
    found.clear();
    const size_t place = Grid.CellOf[index];
    if (place == SIZE_MAX) {
        // Off the area: distances to every fish decide.
        for (uint32_t other = 0; other < FishList.size(); ++other) {
            found.push_back(other);
        }
    } else {
        const size_t column = place % Grid.Columns;
        const size_t row = place / Grid.Columns;
        for (size_t r = row == 0 ? 0 : row - 1; r <= std::min(row + 1, Grid.Rows - 1); ++r) {
            for (size_t c = column == 0 ? 0 : column - 1;
                 c <= std::min(column + 1, Grid.Columns - 1); ++c) {
                const std::vector<uint32_t>& cell = Grid.Cells[r * Grid.Columns + c];
                found.insert(found.end(), cell.begin(), cell.end());
            }
        }
        found.insert(found.end(), Grid.Offside.begin(), Grid.Offside.end());
    }
    // Only fish within its radii change a scan; they are handed over in list order, in which
    // the whole school's scan sums them.
    const TBoid& fish = *FishList[index];
    const double reach = std::fmax(fish.GetViewRadius(), fish.GetCollisionRadius());
    std::vector<uint32_t>& near = Grid.Near;
    near.clear();
    for (const uint32_t other : found) {
        if (other != index && fish.InRange(*FishList[other], reach)) {
            near.push_back(other);
        }
    }
    std::sort(near.begin(), near.end());
    Grid.Candidates.clear();
    for (const uint32_t other : near) {
        Grid.Candidates.push_back(FishList[other].get());
    }
    return Grid.Candidates;
}

void TFlock::Wrap(TBoid& fish) const {
    if (fish.GetX() > AreaWidth) {
        fish.SetX(fish.GetX() - AreaWidth);
    }
    if (fish.GetX() < 0) {
        fish.SetX(fish.GetX() + AreaWidth);
    }
    if (fish.GetY() > AreaHeight) {
        fish.SetY(fish.GetY() - AreaHeight);
    }
    if (fish.GetY() < 0) {
        fish.SetY(fish.GetY() + AreaHeight);
    }
}

float TFlock::CompassBearing(const T2DCoord& from, const T2DCoord& to) {
    const double dx = static_cast<double>(to.X) - from.X;
    const double dy = static_cast<double>(to.Y) - from.Y;
    double bearing = 90 - std::atan2(dy, dx) * 180 / Pi;
    if (bearing < 0) {
        bearing += 360;
    }
    return static_cast<float>(bearing);
}

} // namespace tavren
