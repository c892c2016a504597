#pragma once
// A floor of coloured hexagonal tiles that fade in sliding from a
// neighbouring cell and fade out when left behind. A trail of tiles follows
// a camera path; on every half beat vessels lay straight lines of raised
// tiles and random tiles appear beside existing ones; large black hexagons
// lie behind; at the end a spiral of tiles unwinds from the camera while a
// white band closes the picture.

#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "math/CatmullRomCurve.h"
#include "math/Color3.h"
#include "math/Vector3.h"
#include "scenes/Scene.h"
#include "scenes/SceneHelpers.h"

namespace democore {

struct SextupletHex {
    enum class Fade { In, Shown, Out };

    Vector3 corners[6];
    Vector3 centre;
    Vector3 slideIn;
    Vector3 shadowShift;
    Color3 colour;
    Fade state = Fade::In;
    float alpha = 0.0f;
    float fadeSpeed = 0.0f;

    // A tile at p, lifted by "hex_z" (scaled by "sextupletdepth") or by z
    // when useZ; the random draws come in a fixed order.
    SextupletHex(const Vector3& p, bool useZ, float z);
    // One step of the fades; false once the tile is gone.
    bool step(const Vector3& followPoint, float cullDistance);
};

struct SextupletVessel {
    SextupletHex* hex = nullptr;  // the tile it stands on (owned by the scene)
    int direction = 0;
    float progress = 0.0f;
    float energy = 0.0f;
    float initialEnergy = 0.0f;
    float speed = 0.0f;
    float height = 0.0f;
};

struct SextupletBackgroundHex {
    Vector3 corners[6];
    float alpha = 0.0f;
};

// A convex piece of the background's overlay, inside the same background
// hexagons (indices, ascending) everywhere.
struct SextupletBackgroundPiece {
    std::vector<Vector3> corners;
    std::vector<int> cover;
};

class Sextuplet : public Scene {
public:
    void init() override;
    void update() override;
    void draw() override;

    // The centre of neighbour k (any integer; k and k + 6 are the same cell)
    // of a tile centred at centre, in the plane z = 0.
    static Vector3 neighbourCentre(const Vector3& centre, int k);

    // Built content, for tests and tools.
    const std::deque<std::unique_ptr<SextupletHex>>& getHexes() const { return hexes; }
    const std::list<std::unique_ptr<SextupletVessel>>& getVessels() const { return vessels; }
    const std::vector<SextupletBackgroundHex>& getBackgroundHexes() const { return backgroundHexes; }
    // Empty when the background is drawn hexagon by hexagon.
    const std::vector<SextupletBackgroundPiece>& getBackgroundPieces() const { return backgroundPieces; }
    const demomath::CatmullRomCurve& getCameraCurve() const { return cameraCurve; }
    const Vector3& getFollowPoint() const { return followPoint; }
    // Random picks of the last half beat's vessels (the distance test stops
    // after kTestedPicks of them).
    int getLastVesselPicks() const { return lastVesselPicks; }

    // Picks with the distance test, counted over all vessels of a half beat.
    static constexpr int kTestedPicks = 100;
    // Bounds on what one step may create, whatever the script says.
    static constexpr int kMaxVesselsPerBeat = 64;
    static constexpr int kMaxRandomTilesPerBeat = 256;
    static constexpr int kMaxSpiralTilesPerStep = 32;
    static constexpr int kMaxVesselTilesPerStep = 8;
    static constexpr int kMaxTrailTilesPerStep = 64;
    static constexpr int kMaxCurvePoints = 10000;
    static constexpr int kMaxBackgroundHexes = 10000;
    // More hexagons than this, or an overlay of more pieces, and the
    // background is drawn hexagon by hexagon.
    static constexpr int kMaxOverlaidBackgroundHexes = 256;
    static constexpr int kMaxBackgroundPieces = 20000;
    // No tile is added while this many exist.
    static constexpr int kMaxTiles = 20000;

private:
    // The passes of draw.
    void drawBackground() const;
    void drawBackgroundPieces(float fade) const;
    void drawTiles() const;
    void drawClosingBand(float f) const;

    void buildBackgroundPieces();
    SextupletHex* appendHex(const Vector3& p, bool useZ, float z);
    void spawnOnHalfBeat();
    void stepFadeOut();
    void stepTiles();
    void stepVessels();
    void stepTrail();

    demomath::CatmullRomCurve cameraCurve;
    std::vector<SextupletBackgroundHex> backgroundHexes;
    std::vector<SextupletBackgroundPiece> backgroundPieces;
    std::deque<std::unique_ptr<SextupletHex>> hexes;
    std::list<std::unique_ptr<SextupletVessel>> vessels;
    Vector3 followPoint;
    Vector3 pathCentre;
    Vector3 eye;
    Vector3 target;
    Vector3 up{0.0f, 1.0f, 0.0f};
    float roll = 0.0f;
    float rollGoal = 0.0f;
    float zoom = 0.0f;
    Vector3 fadeCursor;
    float fadeAccumulator = 0.0f;
    int fadeDirection = 0;
    int fadeLegCount = 0;
    int fadeLegLength = 1;
    int lastVesselPicks = 0;
    // Set once the fade-out spiral has begun; the spiral's turns so far.
    bool fadeOutBegun = false;
    int turnCounter = 0;
    CountWatcher halfBeatCount;
    CountWatcher cameraCount;
};

}  // namespace democore
