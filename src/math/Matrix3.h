#pragma once
// 3×3 single-precision matrix, row-major (m[0..2] is row 0). Matrices multiply
// column vectors: v' = M · v. Angles are in radians.

#include <string>

class Vector3;

class Matrix3 {
public:
    float m[9];

    // Identity.
    Matrix3();
    Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);

    void fill(float value);
    void set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);
    void setIdentity();

    static Matrix3 identity() { return Matrix3(); }
    // diag(a, b, c): a scale matrix.
    static Matrix3 diagonal(float a, float b, float c);
    // Rotation about x by ax, y by ay and z by az, combined into one matrix:
    //   row 0: cb·cc, cb·sc, −sb
    //   row 1: sa·sb·cc − ca·sc, ca·cc + sa·sb·sc, sa·cb
    //   row 2: ca·sb·cc + sa·sc, ca·sb·sc − sa·cc, ca·cb
    static Matrix3 rotation(float ax, float ay, float az);
    static Matrix3 rotation(const Vector3& angles);

    void transpose();
    Matrix3 transposed() const;

    Matrix3 operator+(const Matrix3& o) const;
    Matrix3 operator-(const Matrix3& o) const;
    Matrix3& operator+=(const Matrix3& o);
    Matrix3& operator-=(const Matrix3& o);
    Matrix3 operator*(float s) const;
    Matrix3& operator*=(float s);
    // this · o
    Matrix3 operator*(const Matrix3& o) const;
    Matrix3& operator*=(const Matrix3& o);
    bool operator==(const Matrix3& o) const;
    bool operator!=(const Matrix3& o) const { return !(*this == o); }

    float determinant() const;
    // Adjugate divided by the determinant; a singular matrix (determinant
    // exactly 0) comes back unchanged.
    Matrix3 inverse() const;
    void invert();

    // Three lines "[a b c]", each with a line end.
    std::string toString() const;
};
