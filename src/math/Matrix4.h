#pragma once
// 4×4 single-precision matrix, row-major (m[0..3] is row 0). Matrices multiply
// column vectors: v' = M · v; a transform keeps its translation in the fourth
// column (m[3], m[7], m[11]) and (0, 0, 0, 1) as its bottom row. The effects
// transform vertices with these on the CPU; nothing here is handed to OpenGL.

#include <string>

class Vector3;

class Matrix4 {
public:
    float m[16];

    // Identity.
    Matrix4();
    Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
            float m10, float m11, float m12, float m13, float m14, float m15);

    void fill(float value);
    void set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
             float m10, float m11, float m12, float m13, float m14, float m15);
    void setIdentity();

    static Matrix4 identity() { return Matrix4(); }
    static Matrix4 translation(float x, float y, float z);
    static Matrix4 translation(const Vector3& offset);
    // diag(x, y, z, 1), or diag(x, y, z, w).
    static Matrix4 scale(float x, float y, float z);
    static Matrix4 scale(float x, float y, float z, float w);
    // The rotation of Matrix3::rotation in the upper-left block.
    static Matrix4 rotation(float ax, float ay, float az);
    static Matrix4 rotation(const Vector3& angles);
    // Rotation by angle about the axis, which is used as given (not normalised).
    static Matrix4 axisAngle(const Vector3& axis, float angle);
    // View matrix whose rows are the camera's right, up and forward axes; the
    // view direction maps to +z.
    static Matrix4 lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    // The normalised first three elements of rows 0, 1 and 2, and the
    // translation column.
    Vector3 axisX() const;
    Vector3 axisY() const;
    Vector3 axisZ() const;
    Vector3 translationColumn() const;

    void transpose();
    Matrix4 transposed() const;

    Matrix4 operator+(const Matrix4& o) const;
    Matrix4 operator-(const Matrix4& o) const;
    Matrix4& operator+=(const Matrix4& o);
    Matrix4& operator-=(const Matrix4& o);
    Matrix4 operator*(float s) const;
    Matrix4& operator*=(float s);
    // this · o
    Matrix4 operator*(const Matrix4& o) const;
    Matrix4& operator*=(const Matrix4& o);
    bool operator==(const Matrix4& o) const;
    bool operator!=(const Matrix4& o) const { return !(*this == o); }

    float determinant() const;
    // Cofactors divided by the determinant; a singular matrix (determinant
    // exactly 0) comes back unchanged.
    Matrix4 inverse() const;
    void invert();

    // Four lines "[a b c d]", each with a line end.
    std::string toString() const;
};
